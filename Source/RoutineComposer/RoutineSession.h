// What the tool holds while it runs: the types and the library being
// edited, the descriptor file last saved or loaded (whose folder is the
// library's project folder, where its code is generated), and the file the
// library's build makes, which the descriptor names as PathName.
//
// The model object stays the same for the tool's life; loading replaces
// its content. Whether the library has unsaved changes is the difference
// between its descriptor text and the text last saved or loaded.
#pragma once

#include "XmlUtil.h"

#include <QDomDocument>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin::routinecomposer {

class repApplication;

class RoutineSession : public QObject {
    Q_OBJECT
public:
    RoutineSession();
    ~RoutineSession() override;

    std::shared_ptr<repApplication> Application() const { return m_application; }

    // The descriptor file last saved or loaded; empty while there is none.
    QString DescriptorPath() const { return m_descriptorPath; }
    void SetDescriptorPath(const QString& path) { m_descriptorPath = path; }
    // The folder of the descriptor: where the code is generated; empty
    // without a descriptor.
    QString ProjectFolder() const;

    // The library file the build makes ("GeoLib.so"); empty until the
    // library's name is confirmed in its dialog or a descriptor is loaded.
    QString BuildFileName() const { return m_buildFileName; }
    void SetBuildFileName(const QString& name) { m_buildFileName = name; }
    // Its title, under which Korrin finds the plug-in: the build target and
    // the namespace of the generated code ("GeoLib").
    QString PluginTitle() const;

    // The descriptor as the save writes it, and its text.
    QDomDocument Descriptor() const;
    QString DescriptorText() const;
    bool IsModified() const;
    void MarkSaved();

    // The files of the open library that only their own kind of save may
    // replace: the descriptor and the generated files beside it; and the
    // files types were read from, which no save replaces. The session
    // lists them for every save while it lives (xml::SetWorkFiles).
    std::vector<xml::WorkFile> WorkFiles() const;
    // A file the types were read from (a panel's description, a
    // descriptor): kept for the session's life, as its types are.
    void AddTypesSource(const QString& path);

    // Tells the windows that the types, the library or its files changed.
    void NotifyChanged() { emit Changed(); }

signals:
    void Changed();

private:
    std::shared_ptr<repApplication> m_application;
    QString m_descriptorPath;
    QString m_buildFileName;
    QString m_savedText;
    QStringList m_typesSources;
};

} // namespace korrin::routinecomposer
