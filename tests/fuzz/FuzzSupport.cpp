/*
 * Gives the fuzz targets their process-wide set-up, their per-input reset and the save-and-reopen
 * check. Init runs once and points the settings into a temporary folder, which also receives the
 * input and saved files. RoundTrip then opens an input in one InputScope and its saved text in a
 * second, so the two openings share nothing but that text. Broken expectations end in abort, which
 * the fuzzer reports as a crash.
 */
#include "FuzzSupport.h"

#include "model/ChartHooks.h"
#include "PromptService.h"
#include "ScriptedPrompts.h"
#include "application/repApplication.h"
#include "core/Singletons.h"
#include "model/repRepository.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace korrin::fuzz {

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

void Init(int* argc, char*** argv)
{
    // Static because Qt needs the application object, and the argc and argv it refers to, for as
    // long as the process runs.
    static QCoreApplication app(*argc, *argv);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch().filePath(QStringLiteral("settings")));
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

InputScope::InputScope()
{
    Prompts::Install(std::make_unique<ScriptedPrompts>());
    ChartHooks::Reset();
}

InputScope::~InputScope()
{
    // The prompts are replaced last, so a question asked during the release still goes to this
    // input's service.
    ChartHooks::Reset();
    Singletons::Release();
    Prompts::Install(std::make_unique<ScriptedPrompts>());
}

QString WriteInput(const uint8_t* data, std::size_t size, const QString& name)
{
    const QString path = scratch().filePath(name);
    QFile f(path);
    // Truncating matters as the name is reused: 3 bytes written after an input of 100 must leave a
    // file of 3.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

QString WriteText(const QString& text, const QString& name)
{
    const QByteArray bytes = text.toUtf8();
    return WriteInput(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()), name);
}

xml::LoadResult LoadInput(const uint8_t* data, std::size_t size)
{
    return xml::LoadFile(WriteInput(data, size));
}

void LoadDescription()
{
    // Parsed once per process, but loaded below on each call, because leaving an InputScope
    // releases the repository.
    static const xml::LoadResult description = xml::LoadFile(QStringLiteral(KORRIN_FUZZ_DESCRIPTION));
    if (!description.ok()) {
        std::fprintf(stderr, "cannot read the description: %s\n", qPrintable(description.error));
        std::abort();
    }
    const QString error = Singletons::Get<repRepository>().Application()->LoadFromXML(description.document);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "cannot load the description: %s\n", qPrintable(error));
        std::abort();
    }
}

void ExpectSame(const QString& first, const QString& second, const char* what)
{
    if (first == second)
        return;
    std::fprintf(stderr, "%s: the saved text does not read back the same\n--- first save\n%s\n--- second save\n%s\n",
                 what, qPrintable(first), qPrintable(second));
    std::abort();
}

void RoundTrip(const uint8_t* data, std::size_t size, const std::function<QString(const QString&)>& openAndSave,
               const char* what, const QString& inputName, const QString& savedName)
{
    QString first;
    {
        InputScope scope;
        first = openAndSave(WriteInput(data, size, inputName));
    }
    // Null means refused; an accepted file whose text is empty but not null still goes on to the
    // second opening.
    if (first.isNull())
        return;
    InputScope scope;
    const QString second = openAndSave(WriteText(first, savedName));
    if (second.isNull()) {
        std::fprintf(stderr, "the saved %s is refused:\n%s\n", what, qPrintable(first));
        std::abort();
    }
    ExpectSame(first, second, what);
}

} // namespace korrin::fuzz
