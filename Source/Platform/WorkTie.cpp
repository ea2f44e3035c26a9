#include "WorkTie.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <utility>
#include <vector>

namespace korrin {

namespace {

// Kept on the window itself, so that it goes with the window.
const char* const kWorkTie = "korrinWorkTie";

// How a window reads the work afresh: a child of the window, so that it
// goes with the window.
class WorkReader : public QObject {
public:
    WorkReader(QWidget& window, std::function<void()> read)
        : QObject(&window), m_read(std::move(read))
    {
        setObjectName(QStringLiteral("korrinWorkReader"));
    }
    void Read() const
    {
        if (m_read)
            m_read();
    }

private:
    std::function<void()> m_read;
};

// The readers in the order the windows said how they read the work.
std::vector<QPointer<WorkReader>>& readers()
{
    static std::vector<QPointer<WorkReader>> all;
    return all;
}

WorkReader* readerOf(QWidget& window)
{
    return window.findChild<WorkReader*>(QStringLiteral("korrinWorkReader"), Qt::FindDirectChildrenOnly);
}

int& changesRunning()
{
    return work_mark::ChangesRunning();
}

bool& noticeWaits()
{
    return work_mark::NoticeWaits();
}

bool& readingWork()
{
    return work_mark::Reading();
}

} // namespace

void SetWorkTie(QWidget& window, WorkTie tie)
{
    window.setProperty(kWorkTie, static_cast<int>(tie));
}

WorkTie WorkTieOf(const QWidget& window)
{
    bool known = false;
    const int tie = window.property(kWorkTie).toInt(&known);
    if (!known || tie < static_cast<int>(WorkTie::EndsWithWork) || tie > static_cast<int>(WorkTie::FollowsWork))
        return WorkTie::EndsWithWork;
    return static_cast<WorkTie>(tie);
}

void FollowWork(QWidget& window, std::function<void()> readAfresh)
{
    SetWorkTie(window, WorkTie::FollowsWork);
    ReadsWorkAfresh(window, std::move(readAfresh));
}

void ReadsWorkAfresh(QWidget& window, std::function<void()> readAfresh)
{
    // A mark of a changed work now has a window to tell.
    work_mark::SetNotice(&WorkChanged);
    delete readerOf(window);
    auto* reader = new WorkReader(window, std::move(readAfresh));
    readers().emplace_back(reader);
}

bool ReadWorkAfresh(QWidget& window)
{
    WorkReader* reader = readerOf(window);
    if (!reader)
        return false;
    reader->Read();
    return true;
}

void WorkChanged()
{
    // Inside a command the notice waits for the outermost one's end.
    if (changesRunning() > 0)
        return;
    // This notice is the one a mark asked for.
    noticeWaits() = false;
    // A reader may make or end windows: those that said so by now read,
    // each once, those gone are passed over.
    std::vector<QPointer<WorkReader>>& all = readers();
    std::erase_if(all, [](const QPointer<WorkReader>& reader) { return reader.isNull(); });
    const std::vector<QPointer<WorkReader>> now = all;
    const bool outer = !readingWork();
    readingWork() = true;
    for (const QPointer<WorkReader>& reader : now)
        if (reader)
            reader->Read();
    if (outer)
        readingWork() = false;
}

WorkChange::WorkChange()
{
    ++changesRunning();
}

WorkChange::~WorkChange()
{
    if (--changesRunning() == 0)
        WorkChanged();
}

} // namespace korrin
