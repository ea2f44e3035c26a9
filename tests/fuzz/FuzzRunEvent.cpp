// The text of one run event, as a peer sends it, read against the tests'
// full application. What is accepted and written must read back to the
// same text. And the input taken as an event's value and as its call's
// parameters (as UTF-8 and as UTF-16): values an event text can carry read
// back unchanged, and one it cannot carry is named so that it is never
// written.
#include "FuzzSupport.h"

#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repUser.h"
#include "core/Singletons.h"
#include "model/repRepository.h"
#include "runs/clsRunEvent.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

QString readAndWrite(const QString& path)
{
    using namespace korrin;
    fuzz::LoadDescription();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    clsRunEvent event;
    if (!event.ReadText(file.readAll()).isEmpty())
        return QString();
    return event.Text();
}

// The User calls Flip(value, value) on the Switch, with the value as the
// event's value too.
void valuesReadBack(const QString& value)
{
    using namespace korrin;
    fuzz::InputScope scope;
    fuzz::LoadDescription();
    repRepository& repository = Singletons::Get<repRepository>();
    const auto target = repository.Application()->GetAppObjectByID(QStringLiteral("ID1007"));
    clsRunEvent event;
    event.SetFromObj(repository.User());
    event.SetToObj(target);
    event.SetMethod(target->GetMethodByID(1));
    event.SetValue(value);
    event.SetParamValue(1, value);
    event.SetParamValue(2, value);
    if (!event.Unwritable().isEmpty())
        return;
    clsRunEvent back;
    const QString error = back.ReadText(event.Text().toUtf8());
    if (!error.isEmpty() || back.Value() != value || back.ParamValue(1) != value || back.ParamValue(2) != value) {
        std::fprintf(stderr, "an event's values that are written do not read back: %s\n%s\n",
                     qPrintable(event.Text()), qPrintable(error));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    korrin::fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    korrin::fuzz::RoundTrip(data, size, readAndWrite, "run event");
    if (size <= 4096) {
        valuesReadBack(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
        valuesReadBack(QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2)));
    }
    return 0;
}
