// PanelComposer's reader of application descriptions, as its Load from XML
// command reads a file against the fixture panel's form. What it accepts
// and saves must read back to the same saved text.
#include "FuzzSupport.h"

#include "PanelComposer/DesignForm.h"
#include "PanelComposer/repApplication.h"
#include "PanelComposer/repGUIObject.h"

#include <cstdio>
#include <cstdlib>

namespace {

const korrin::panelcomposer::DesignForm& fixtureForm()
{
    static const auto form = [] {
        QString error;
        auto f = korrin::panelcomposer::DesignForm::Read(QStringLiteral(KORRIN_FUZZ_PANEL_FORM), error);
        if (!f) {
            std::fprintf(stderr, "cannot read the fixture form: %s\n", qPrintable(error));
            std::abort();
        }
        return f;
    }();
    return *form;
}

// The saved text of the description at `path`, or a null text when it is
// refused or cannot be written.
QString openAndSave(const QString& path)
{
    using namespace korrin;
    const xml::LoadResult loaded = xml::LoadFile(path);
    if (!loaded.ok())
        return QString();
    panelcomposer::repApplication app;
    if (!app.LoadFromXML(loaded.document, &fixtureForm()).isEmpty())
        return QString();
    QString error;
    return app.SaveText(error);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    korrin::fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    korrin::fuzz::RoundTrip(data, size, openAndSave, "panel description");
    return 0;
}
