// TLV on this computer ("TLV - PC"), for super-steps and for satisfying an
// existential chart: the checker's folder is the option TLVPCLocation; the
// driver starts RunTLVPC.sh there, which leaves what the proof script
// prints as Run.txt (see utlTLVDriver). The script checks the invariance of
// the active charts and prints a run file in the checker-run form (root
// MCRun), each event with its model name, its kind and an empty LSCOrigID;
// the run carries no initial configuration.
//
// A satisfy check works in the folder of the workspace's specification
// file, or, with none, in the program's working folder.
#pragma once

#include "utlTLVDriver.h"

namespace korrin {

class utlTLVHandlerPC : public utlTLVDriver {
public:
    // `specificationFile` is the workspace's specification file, empty when
    // there is none. Without a translation front the driver uses the
    // translation of smv/.
    utlTLVHandlerPC(const QString& folderOption, const QString& specificationFile,
                    std::shared_ptr<ISMVTranslation> translation = nullptr);
    ~utlTLVHandlerPC() override;

    QString SatisfyExistentialLSC(const std::shared_ptr<repLSC>& chart, bool random) override
    {
        return SatisfyExistentialModelCheck(chart, random);
    }
    // The run file in the checker-run form; null when it does not load
    // (reported).
    std::shared_ptr<clsMCRun> CreateRunFromFile(const QString& fileName, bool withInitialConfiguration) override;

    // The check that satisfies the chart from any configuration (`random`)
    // or the current one.
    QString SatisfyExistentialModelCheck(const std::shared_ptr<repLSC>& chart, bool random);
    // Writes the proof script into the file, replacing it; an error text,
    // empty on success.
    QString BuildNewProofXML(const QString& fileName);

private:
    QString writeProof(const QString& fileName) override { return BuildNewProofXML(fileName); }

    QString m_specificationFile;
};

} // namespace korrin
