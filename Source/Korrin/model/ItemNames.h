// What the numbers a file names meant when it was written. A file names an
// application item by its number alone, and another author, a rebuilt
// panel or a merge may give that number to another item later; so the
// specification and run files end with a section, ItemNames, that gives
// for each item they name its words as repApplication::Describe gives them
// ("internal object Tank", "type Speed"), and for a member its words and
// its object's or class's ("property Colour" of "GUI object Display"):
//
//   <ItemNames>
//     <ItemName><ID>ID2001</ID><Name>internal object Tank</Name></ItemName>
//     <ItemName><ID>2</ID><Number>2</Number><Name>property Colour</Name>
//       <Of>GUI object Display</Of></ItemName>
//   </ItemNames>
//
// A reader that finds the section follows each number whose words now
// belong to another number (Follow): the reference is rewritten to that
// number before the element is read. A number whose words no item holds
// any more, while the number names another item, or whose words several
// items hold, stays as read and is told (Unsure). A number that names
// nothing now, and whose words no item holds, dangles as before. A file
// without the section reads as it always did. Libraries and functions are
// named by their names already, and the fixed objects never move: they
// are not listed.
#pragma once

#include "core/ItemHolders.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class IAppObject;
class repApplication;

class ItemNames {
public:
    // What one number meant when the file was written.
    struct Entry {
        AppItemRef ref;
        // Describe's words of the item or member.
        QString name;
        // A member's: Describe's words of its object or class.
        QString of;
    };

    // The entries of the references as `app` names them now, each once, in
    // the order given; what names nothing, libraries, functions and the
    // fixed objects are left out.
    static std::vector<Entry> Of(const std::vector<AppItemRef>& refs, const repApplication& app);
    // Describe's words of an object or class ("GUI object Display",
    // "internal object Tank", "class Valve"); empty for the fixed objects.
    static QString ObjectWords(const IAppObject& object);
    // The section; a null element when there is nothing to list.
    static QDomElement Write(QDomDocument& doc, const std::vector<Entry>& entries);
    // The section among the root's children; null when the file has none.
    static QDomElement SectionOf(const QDomElement& root);
    // The entries of a section (none for a null one); an entry without an
    // ID or words is passed by.
    static std::vector<Entry> Read(const QDomElement& section);

    // What a file's numbers are to be read as, in the application now.
    class Following {
    public:
        bool empty() const { return m_to.isEmpty() && m_unsure.isEmpty(); }
        // The text a reference becomes (an item's ID, a member's number);
        // nullopt when it stays.
        std::optional<QString> To(const AppItemRef& ref) const;
        // Why a reference that stays may not name what it was written for
        // ("written for the property Colour of GUI object Display; the
        // property Blink holds the number now"); empty when it is sure.
        QString Unsure(const AppItemRef& ref) const;
        // What a reference that follows was written for, and its text now:
        // "the property Colour of GUI object Display, now 3".
        QString Moved(const AppItemRef& ref) const;

    private:
        friend class ItemNames;
        QHash<AppItemRef, QString> m_to;
        QHash<AppItemRef, QString> m_unsure;
        QHash<AppItemRef, QString> m_words;
    };
    static Following Follow(const std::vector<Entry>& entries, const repApplication& app);

    // While a specification file is read: the charts, variables, default
    // assumptions and jump starts its readers take are followed first
    // (Followed), and what follows and what is unsure is gathered for the
    // load's report.
    class ReadScope {
    public:
        ReadScope(const QDomElement& root, const repApplication& app);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;
        // Whether a reference was rewritten.
        bool Moved() const { return m_moved; }
        // "LSC Paint: property 2 of 2, written for ...", each once.
        const QStringList& UnsureLines() const { return m_unsure; }

        // The element a reader takes: a copy with its references followed
        // when the open scope's file has numbers to follow, else the
        // element itself. The file's own elements are never changed, so a
        // document read twice (a check, then the open) follows once each.
        static QDomElement Followed(const QDomElement& element);

    private:
        Following m_following;
        bool m_moved = false;
        QStringList m_unsure;
        ReadScope* m_previous = nullptr;
    };

    // Rewrites the references of an element written as the writers write
    // it (ItemIndex::Follow) by `following`; `user` names the element when
    // it names no user of its own (an event of a run). Rewritten: whether
    // any was; `unsure` gains a line for each unsure reference, once.
    static bool Rewrite(QDomElement& element, const Following& following, const QString& user,
                        QStringList& unsure);
};

} // namespace korrin
