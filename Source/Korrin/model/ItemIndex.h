// The one index of what names an application item: it reads the
// references out of what each holder (core/ItemHolders.h) writes, with
// the same writers that write the work's files, so that whatever a file
// names is found, a reference that named nothing when it was read
// included.
//
// What reads as a reference, by element and its parent:
// - a lifeline's and an abstract instance's AppObjID, a method call's
//   Object, a condition section's ObjID, a property assignment's AppObjID,
//   a jump start's ObjID, a run event's FromObjID and ToObjID: an item;
// - a message's ToProperty (a property of its sender's object, or of its
//   receiver's when the User or the Env sends, as the message's reader
//   finds it), a section's PropID, an assignment's Property, a jump
//   start's PropID, a run event's ToProperty (the same rule): a property;
// - a method call's Method, a run event's Method (of the receiver): a
//   method;
// - a variable's TypeID: an item (a type);
// - a function term's FuncLib_Name: a library; its Implemented_Func: a
//   function of that library (of the application's own without a name).
// Every other element the writers write names no application item
// (PlainElements); a test holds every element the writers write to one
// of the two lists, so a new element is read or listed on purpose.
//
// Users: "LSC <name>" for a chart and its variables, "Default
// Assumption: <name>", "Jump Start <name>", "Run <name>", each followed
// by the holder's words.
//
// The index is kept between questions, part by part: the specification's
// variables, each of its charts, its jump starts and its default
// assumptions, and each holder that gives a digest of what it holds. A
// part's digest (model/ReferenceDigest.h, core/ItemDigest.h) reads from
// the model the values its writers write where a reference stands; a
// question reads each digest, and writes and reads again only the parts
// whose digest changed, so that it costs about what the references are,
// not what the work is. A chart read from a file is kept as its reader
// took it, with the digest of the chart it made; a holder without a digest
// writes at every question.
#pragma once

#include "core/ItemHolders.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korrin {

class repApplication;
class repLSC;
class repSpecification;

class ItemIndex {
public:
    // The holder number of the specification's uses: none joined, and its
    // users refuse deletes.
    static constexpr int kSpecification = 0;
    // Every reference the work holds now: the repository's specification
    // (its charts with their variables, default assumptions and jump
    // starts), then each holder that joined, each in the order its writer
    // writes it. The parts that did not change since the last question are
    // answered from what was kept.
    static std::vector<AppItemUse> Uses();
    // The same, every part written and read afresh, nothing kept or
    // changed: what Uses must answer, for the checks of the index and for
    // measuring it.
    static std::vector<AppItemUse> UsesReadAfresh();
    // Whether Uses reads `specification`: the repository's.
    static bool Reads(const repSpecification& specification);
    // How many parts (the variables, a chart, the jump starts, the default
    // assumptions, a holder) the index has written and read since the
    // program started, and read from a file as the loader took them.
    static long long PartsRead();
    // Forgets every part kept: the next question writes and reads them all.
    static void Forget();
    // The references in one element a holder wrote.
    static void Read(const QDomElement& written, const QString& where, int holder, std::vector<AppItemUse>& out);

    // A reference as a message names it: the item's ID, "property 3 of
    // ID2001", "library Geo", "function 2 of Geo".
    static QString Label(const AppItemRef& ref);
    // What a specification file names, noted as its readers take each of
    // its charts and variables (NoteRead, the very elements they read) while
    // the scope is open, and its default assumptions and jump starts: the
    // load tells what dangles without writing the specification again.
    class ReadingScope {
    public:
        ReadingScope();
        ~ReadingScope();
        ReadingScope(const ReadingScope&) = delete;
        ReadingScope& operator=(const ReadingScope&) = delete;

    private:
        friend class ItemIndex;
        std::vector<AppItemUse> m_uses;
        // The chart ID a variable's use names its chart by; empty for the
        // other uses.
        std::vector<QString> m_variableCharts;
        ReadingScope* m_previous = nullptr;
    };
    // Notes what an element a reader takes names, while a scope is open.
    static void NoteRead(const QDomElement& element);
    // Notes what the chart a reader made of a chart element names, while a
    // scope is open, read from the chart as its writer would write it
    // (ReferenceDigest::ChartUses): the index keeps it as the chart's part,
    // with the chart's digest as it stands now, so that the load reads each
    // reference once.
    static void NoteChartRead(const std::shared_ptr<repLSC>& chart);
    // The references noted that name an item the program numbers (an
    // object, a class, a type, a property, a method) that the application
    // lacks ("LSC Brew: property 3 of ID2001"), each once, in reading order:
    // a reference that dangles is kept as it was read, and no new item takes
    // its number. A variable's is named by its chart in `specification`.
    // None while the application holds no object or class (a specification
    // opened before its application names nothing yet).
    static QStringList Dangling(const ReadingScope& read, const repSpecification& specification,
                                const repApplication& app);

    // Rewrites the text of each reference in an element the writers wrote
    // (a specification file's root, read whole: the children of a list the
    // loader streamed are not reached) that `to` answers for: an item's ID,
    // a member's number, as the file names them. What a file names follows
    // the items that took other numbers as the file it was saved with was
    // read (utlExtensionHandler::Moves).
    using Rewrite = std::function<std::optional<QString>(const AppItemRef&)>;
    static void Follow(const QDomElement& written, const Rewrite& to);
    // The same, `to` told each reference with its user as the index names
    // it; `user` names the element when it names none of its own (a run's
    // event read alone).
    using RewriteUse = std::function<std::optional<QString>(const AppItemUse&)>;
    static void FollowUses(const QDomElement& written, const RewriteUse& to, const QString& user);

    // The elements read as references, as "parent/element".
    static QStringList ReferenceElements();
    // The elements known to name no application item, as
    // "parent/element" ("*/ID": under any parent).
    static QStringList PlainElements();

};

} // namespace korrin
