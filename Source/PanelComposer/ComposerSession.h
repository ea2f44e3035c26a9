// What the tool holds while it runs: the panel project's form, the
// description being composed, the function libraries loaded since the
// project was opened, and the path of the description file last saved or
// loaded. The model object stays the same for the tool's life; loading a
// description replaces its content.
//
// The form stands for the designer's live form: it is read again from its
// file whenever the tool asks for it (RefreshForm), and the GUI objects are
// bound to its controls and take their rectangles from it each time.
#pragma once

#include "XmlUtil.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin::panelcomposer {

class DesignForm;
class FuncLib;
class repApplication;

class ComposerSession : public QObject {
    Q_OBJECT
public:
    ComposerSession();
    ~ComposerSession() override;

    std::shared_ptr<repApplication> Application() const { return m_application; }

    const std::vector<std::shared_ptr<FuncLib>>& Libraries() const { return m_libraries; }
    void AddLibrary(const std::shared_ptr<FuncLib>& library);
    // A file Load Predefined Types read since the project opened: no save
    // of the description writes over it.
    void AddTypesSource(const QString& path);

    // The description file last saved or loaded; empty while there is none.
    QString DescriptionPath() const { return m_descriptionPath; }
    void SetDescriptionPath(const QString& path);

    // The open project's form file and form; empty and null before a
    // project is opened.
    QString FormPath() const { return m_formPath; }
    std::shared_ptr<const DesignForm> Form() const { return m_form; }
    // The project folder: the form's folder; empty without a project.
    QString ProjectFolder() const;

    // Opens another project: its form in place of the current one, an empty
    // description without a file, no libraries; warns of controls of the
    // form that share a key. The caller asked about unsaved changes first.
    void OpenProject(const QString& formPath, const std::shared_ptr<const DesignForm>& form);
    // Reads the form file again; when it changed, takes the new form, binds
    // the GUI objects to its controls and their layouts to its rectangles,
    // warns of controls that now share a key (PanelChecks), and says so
    // (FormChanged). Returns an error text (the form is then
    // kept as it was); empty on success or without a project.
    QString RefreshForm();
    // Binds every GUI object to the form's control of its name and index
    // (none when the form lacks it) and gives each bound object the
    // control's rectangle in twips. Objects without a control keep theirs.
    void BindToForm();

    // The description as the save would write it; a null text when it
    // cannot be written (a property without a type).
    QString DescriptionText() const;
    // Whether the description differs from what was last saved, loaded or
    // opened.
    bool IsModified() const;
    void MarkSaved();

    // The files of the open project that only their own kind of save may
    // replace: the form, the description file, the generated files and
    // the project file of its folder, and the source files of its
    // libraries; and the libraries' descriptors and the files predefined
    // types were read from, which no save replaces.
    // The session lists them for every save while it lives
    // (xml::SetWorkFiles).
    std::vector<xml::WorkFile> WorkFiles() const;

    // Tells the windows that the description or its file changed.
    void NotifyDescriptionChanged() { emit DescriptionChanged(); }

signals:
    void FormChanged();
    void DescriptionChanged();

private:
    // Warns of controls of the form that share a key, as the form is taken,
    // once for each such key: a form read again that still holds them says
    // nothing more.
    void warnOfControlKeys();

    std::shared_ptr<repApplication> m_application;
    std::vector<std::shared_ptr<FuncLib>> m_libraries;
    QStringList m_typesSources;
    QString m_descriptionPath;
    QString m_formPath;
    std::shared_ptr<const DesignForm> m_form;
    QString m_formText;
    QString m_savedText;
    // The lines about controls of one key the developer was last warned of.
    QStringList m_controlKeyLines;
};

} // namespace korrin::panelcomposer
