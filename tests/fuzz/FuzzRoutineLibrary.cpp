// RoutineComposer's reader of function-library descriptors (and of the
// types of application descriptions, which the same reader takes), as its
// Load from XML command reads a file. What it accepts is saved as the types
// and the descriptor together, which must read back to the same text; the
// library's code is generated from it (under a fixed title and under the
// descriptor's own), and generating again over that code must change
// nothing.
#include "FuzzSupport.h"

#include "ComponentLoader.h"
#include "RoutineComposer/LibraryCode.h"
#include "RoutineComposer/repApplication.h"
#include "RoutineComposer/repFuncLib.h"
#include "RoutineComposer/repType.h"

#include <QDomDocument>

#include <cstdio>
#include <cstdlib>

namespace {

// Generating over the code generated before gives the same files, under
// the plug-in title `title`.
void expectStableCode(const korrin::routinecomposer::repFuncLib& library, const QString& title)
{
    using korrin::routinecomposer::LibraryCode;
    QMap<QString, QString> first;
    if (!LibraryCode::Generate(library, title, QStringLiteral("Fuzz.xml"), {}, first).isEmpty())
        return;
    QMap<QString, QString> second;
    const QString error = LibraryCode::Generate(library, title, QStringLiteral("Fuzz.xml"), first, second);
    if (!error.isEmpty() || second != first) {
        std::fprintf(stderr, "generating again changed the library's code: %s\n", qPrintable(error));
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            if (second.value(it.key()) != it.value())
                std::fprintf(stderr, "%s before:\n%s\nafter:\n%s\n", qPrintable(it.key()), qPrintable(it.value()),
                             qPrintable(second.value(it.key())));
        std::abort();
    }
}

// The saved text of what the file at `path` holds, or a null text when it
// is refused.
QString openAndSave(const QString& path)
{
    using namespace korrin;
    using namespace korrin::routinecomposer;
    const xml::LoadResult loaded = xml::LoadFile(path);
    if (!loaded.ok())
        return QString();
    repApplication app;
    if (!app.LoadFromXML(loaded.document).isEmpty())
        return QString();
    const auto library = app.FuncLib();
    expectStableCode(*library, QStringLiteral("FuzzLib"));
    // And under the title the descriptor gives its plug-in, as the tool
    // generates it.
    if (const QString title = ComponentLoader::FileTitle(library->PathName()); !title.isEmpty())
        expectStableCode(*library, title);

    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("RoutineComposer"));
    doc.appendChild(root);
    QDomElement types = doc.createElement(QStringLiteral("Types"));
    root.appendChild(types);
    for (int i = 1; i <= app.AppTypes(); ++i)
        types.appendChild(app.AppType(i)->SaveXML(doc));
    root.appendChild(library->SaveXML(doc, library->PathName()));
    return xml::DocumentText(doc);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    korrin::fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    korrin::fuzz::RoundTrip(data, size, openAndSave, "function-library descriptor");
    return 0;
}
