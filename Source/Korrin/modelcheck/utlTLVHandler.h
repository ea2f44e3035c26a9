// TLV on another machine ("TLV - Unix"), for super-steps only: the driver
// starts nothing. It copies the model, the order and the proof script into
// the shared folder of the option TLVUnixLocation; the other machine runs
// TLV and leaves what the script prints as Run.txt (see utlTLVDriver).
//
// The script prints a run document of runs/ (root Run with ID 0, Name RUN
// and RunEvents), whose events carry the message's value, kind, sender,
// receiver and property as they were when the script was written; a
// message without target property prints an empty ToProperty. While
// writing the script the driver keeps these fields for each block, so that
// each printed event becomes the checker-run event of the first block with
// the same fields: its event name, its kind, and the printed number as
// LSCOrigID. A printed event that matches no block gets no event name, so
// play-out reports it when it comes to play it.
#pragma once

#include "utlTLVDriver.h"

#include <vector>

namespace korrin {

class clsRunEvent;

class utlTLVHandler : public utlTLVDriver {
public:
    // Without a translation front the driver uses the translation of smv/.
    explicit utlTLVHandler(const QString& folderOption, std::shared_ptr<ISMVTranslation> translation = nullptr);
    ~utlTLVHandler() override;

    // Satisfy checks are not served: nothing is done, and the empty text
    // names no run file.
    QString SatisfyExistentialLSC(const std::shared_ptr<repLSC>& chart, bool random) override;
    // The printed run read as a run document and turned into a checker run
    // through the blocks; null when the file does not load (reported) or,
    // without a message, when no file is named.
    std::shared_ptr<clsMCRun> CreateRunFromFile(const QString& fileName, bool withInitialConfiguration) override;

    // Writes the proof script into the file, replacing it, and keeps its
    // blocks' fields; an error text, empty on success.
    QString BuildProofXML(const QString& fileName);

private:
    // The fields a block prints, and the event it stands for.
    struct EventBlock {
        QString name;
        MessageEvent kind = MessageEvent::Send;
        QString value;
        QString from;
        QString to;
        QString property;
    };
    const EventBlock* blockOf(const clsRunEvent& event) const;
    QString writeProof(const QString& fileName) override { return BuildProofXML(fileName); }

    std::vector<EventBlock> m_blocks;
};

} // namespace korrin
