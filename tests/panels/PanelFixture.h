// A sample panel loaded by its registered name as the program loads it,
// with a recording host, and the helpers its tests drive it with.
#pragma once

#include "CallText.h"
#include "ComponentLoader.h"
#include "IUserApp.h"
#include "RecordingHost.h"
#include "XmlUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace panel_test {

using korrin::CallPlugin;

struct Rect {
    int left, top, width, height;
    bool operator==(const Rect&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

using Reports = std::vector<Report>;

// An object as its panel and its description file know it.
struct PanelObject {
    const char* name;
    Integer id;
    Rect twips;
    bool exportsLayout;
    std::vector<int> properties;
};

// A property read, written and read again.
struct PropertyCase {
    Integer obj, prop;
    const char* initial;
    const char* written; // nullptr: only read
    bool accepted;
    const char* read;
};

class PanelFixture : public ::testing::Test {
protected:
    // `registeredName` is "Title.clsUserApp"; `formName` the object name of
    // the panel window.
    PanelFixture(const char* registeredName, const char* formName)
        : m_registeredName(registeredName)
        , m_formName(formName)
    {
    }

    void SetUp() override
    {
        app = Load();
        ASSERT_TRUE(app);
        ASSERT_TRUE(CallPlugin([&] { return app->SetKorrin(&host); }));
    }

    void TearDown() override
    {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::shared_ptr<IUserApp> Load()
    {
        QString error;
        auto loaded = korrin::ComponentLoader::Create<IUserApp>(m_registeredName, "", &error);
        EXPECT_TRUE(loaded) << error.toStdString();
        return loaded;
    }

    QWidget* Show()
    {
        EXPECT_TRUE(CallPlugin([&] { return app->ShowGUI(); }));
        return Panel();
    }

    QWidget* Panel() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == m_formName && w->isVisible())
                return w;
        return nullptr;
    }

    // A control of the shown panel by name; `inner` names a part inside it.
    template <class W = QWidget>
    W* Child(const char* name, const char* inner = nullptr)
    {
        QWidget* panel = Panel();
        if (!panel)
            return nullptr;
        QWidget* control = nullptr;
        // Controls are the form's own children; their parts may share names.
        for (QObject* o : panel->children())
            if (o->isWidgetType() && o->objectName() == QLatin1String(name))
                control = static_cast<QWidget*>(o);
        if (!control || !inner)
            return qobject_cast<W*>(control);
        return control->findChild<W*>(QString::fromLatin1(inner));
    }

    void Click(const char* name, Qt::MouseButton button = Qt::LeftButton, const char* inner = nullptr)
    {
        QWidget* target = Child(name, inner);
        ASSERT_TRUE(target) << name << (inner ? "/" : "") << (inner ? inner : "");
        QTest::mouseClick(target, button);
    }

    // A click where a user's pointer lands: on the deepest widget under a
    // point given in twips relative to the form.
    void ClickAtTwips(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* panel = Panel();
        ASSERT_TRUE(panel);
        const QPoint at(x / 15, y / 15);
        QWidget* target = panel->childAt(at);
        ASSERT_TRUE(target) << x << ", " << y;
        QTest::mouseClick(target, button, {}, target->mapFrom(panel, at));
    }

    bool Set(Integer obj, Integer prop, const std::string& value)
    {
        std::string v = value;
        return CallPlugin([&] { return app->SetGUIObject(obj, prop, v); });
    }

    std::string Get(Integer obj, Integer prop)
    {
        std::string result = "unset";
        EXPECT_TRUE(CallPlugin([&] { return app->GetGUIValue(obj, prop, result); }));
        return result;
    }

    Rect Layout(Integer obj)
    {
        Integer l = -1, t = -1, w = -1, h = -1;
        EXPECT_TRUE(CallPlugin([&] { return app->GetObjectLayout(obj, l, t, w, h); }));
        return {l, t, w, h};
    }

    void InfoMode(bool on) { ASSERT_TRUE(CallPlugin([&] { return app->SetInfoMode(on); })); }

    // An implemented function: its result, or "FAILED" for a failed call.
    std::string Apply(const std::string& name, const std::vector<std::string>& params)
    {
        std::string call = korrin::contract::WriteFunctionInfo(name, params);
        std::string result;
        if (!CallPlugin([&] { return app->ApplyFunction(call, result); }))
            return "FAILED";
        return result;
    }

    // The frames of a control are painted red by HighlightObject and back
    // in the form's colour by ClearObject, and ring the control.
    void ExpectFrames(Integer obj, const char* name)
    {
        QWidget* panel = Panel();
        ASSERT_TRUE(panel);
        const QColor background = panel->palette().color(QPalette::Window);
        std::vector<QWidget*> frames;
        for (const char* prefix : {"e_n_g_t", "e_n_g_b", "e_n_g_r", "e_n_g_l"}) {
            QWidget* frame = Child((std::string(prefix) + name).c_str());
            ASSERT_TRUE(frame) << prefix << name;
            EXPECT_EQ(frame->palette().color(QPalette::Window), background) << prefix << name;
            frames.push_back(frame);
        }
        // The ring lies round the control: top above, bottom below, right
        // and left beside it.
        QWidget* control = Child(name);
        ASSERT_TRUE(control) << name;
        const QRect c(control->pos(), control->size());
        EXPECT_LE(frames[0]->geometry().bottom(), c.top()) << name;
        EXPECT_GE(frames[1]->geometry().top(), c.top() + 1) << name;
        EXPECT_GE(frames[2]->geometry().left(), c.left() + 1) << name;
        EXPECT_LE(frames[3]->geometry().right(), c.left()) << name;
        ASSERT_TRUE(CallPlugin([&] { return app->HighlightObject(obj); }));
        for (QWidget* frame : frames)
            EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(255, 0, 0)) << name;
        ASSERT_TRUE(CallPlugin([&] { return app->ClearObject(obj); }));
        for (QWidget* frame : frames)
            EXPECT_EQ(frame->palette().color(QPalette::Window), background) << name;
    }

    // Each object's screen position is the panel's `origin` (pixels) plus
    // its twips rectangle, and its frames ring it; with `layouts`, its
    // layout is its rectangle too.
    void ExpectPositionsAndFrames(const std::vector<PanelObject>& objects, const QPoint& origin, bool layouts)
    {
        for (const PanelObject& o : objects) {
            if (layouts) {
                EXPECT_EQ(Layout(o.id), o.twips) << o.name;
            }
            Integer id = o.id, left = 0, top = 0;
            ASSERT_TRUE(CallPlugin([&] { return app->GetObjectPosition(id, left, top); }));
            EXPECT_EQ(left, origin.x() * 15 + o.twips.left) << o.name;
            EXPECT_EQ(top, origin.y() * 15 + o.twips.top) << o.name;
            ExpectFrames(o.id, o.name);
        }
    }

    // For each case in order: the property reads `initial`; writing
    // `written`, when given, is accepted or refused as `accepted` says; the
    // property then reads `read`.
    void ExpectProperties(std::span<const PropertyCase> cases)
    {
        for (const PropertyCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.obj << "/" << c.prop << " " << (c.written ? c.written : "-"));
            EXPECT_EQ(Get(c.obj, c.prop), c.initial);
            if (c.written) {
                EXPECT_EQ(Set(c.obj, c.prop, c.written), c.accepted);
            }
            EXPECT_EQ(Get(c.obj, c.prop), c.read);
        }
    }

    // The description file: beside the plug-in, with the given name.
    QDomElement DescriptionRoot(const char* fileName)
    {
        std::string path;
        EXPECT_TRUE(CallPlugin([&] { return app->AppDataXMLFile(path); }));
        const QFileInfo file(QString::fromStdString(path));
        EXPECT_TRUE(file.isAbsolute()) << path;
        EXPECT_EQ(file.fileName(), fileName);
        EXPECT_EQ(file.absoluteDir(), QDir(QStringLiteral(KORRIN_TEST_PLUGIN_DIR)));
        const korrin::xml::LoadResult loaded = korrin::xml::LoadFile(file.filePath());
        EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
        return loaded.document.documentElement();
    }

    // The colour a control is painted in: a button's face, else its ground.
    QColor Back(const char* name)
    {
        QWidget* w = Child(name);
        EXPECT_TRUE(w) << name;
        if (!w)
            return {};
        return w->palette().color(qobject_cast<QPushButton*>(w) ? QPalette::Button : QPalette::Window);
    }

    RecordingHost host;
    std::shared_ptr<IUserApp> app;

private:
    QString m_registeredName;
    QString m_formName;
};

// The names of the description file's implemented functions, in order.
inline std::vector<std::string> ImplementedFunctionNames(const QDomElement& root)
{
    std::vector<std::string> names;
    const QDomElement section = korrin::xml::FirstDescendant(root, "Implemented_Functions");
    if (!section.isNull())
        for (const QDomElement& f : korrin::xml::ChildElements(section))
            names.push_back(korrin::xml::DescendantText(f, "Name").toStdString());
    return names;
}

// The description file's objects are numbered 1, 2, ... in order, and
// object i + 1 has the property numbers properties[i].
inline void ExpectObjectProperties(const QDomElement& root, const std::vector<std::vector<int>>& properties)
{
    const auto objects = korrin::xml::ChildElements(korrin::xml::FirstDescendant(root, "GUI_Objects"));
    ASSERT_EQ(objects.size(), properties.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(korrin::xml::DescendantInt(objects[i], "ID", 0), static_cast<int>(i) + 1);
        std::vector<int> ids;
        for (const QDomElement& p :
             korrin::xml::ChildElements(korrin::xml::FirstDescendant(objects[i], "Properties")))
            ids.push_back(korrin::xml::DescendantInt(p, "ID", 0));
        EXPECT_EQ(ids, properties[i]) << i + 1;
    }
}

// Every object of the description file, in order, is one of `objects`
// with its number, name, layout export, rectangle and property numbers.
inline void ExpectDescription(const QDomElement& root, const std::vector<PanelObject>& objects,
                              const std::vector<std::string>& functions)
{
    ASSERT_EQ(root.tagName(), "Application");
    const auto elements = korrin::xml::ChildElements(korrin::xml::FirstDescendant(root, "GUI_Objects"));
    ASSERT_EQ(elements.size(), objects.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        const QDomElement& e = elements[i];
        const PanelObject& o = objects[i];
        EXPECT_EQ(korrin::xml::DescendantText(e, "Name"), o.name);
        EXPECT_EQ(korrin::xml::DescendantInt(e, "ID", 0), o.id) << o.name;
        EXPECT_EQ(korrin::xml::DescendantBool(e, "ENGExportsLayout", false), o.exportsLayout) << o.name;
        const QDomElement layout = korrin::xml::FirstDescendant(e, "Layout");
        EXPECT_EQ((Rect{korrin::xml::DescendantInt(layout, "Left", -1), korrin::xml::DescendantInt(layout, "Top", -1),
                        korrin::xml::DescendantInt(layout, "Width", -1),
                        korrin::xml::DescendantInt(layout, "Height", -1)}),
                  o.twips)
            << o.name;
        std::vector<int> ids;
        for (const QDomElement& p : korrin::xml::ChildElements(korrin::xml::FirstDescendant(e, "Properties")))
            ids.push_back(korrin::xml::DescendantInt(p, "ID", 0));
        EXPECT_EQ(ids, o.properties) << o.name;
    }
    EXPECT_EQ(ImplementedFunctionNames(root), functions);
}

} // namespace panel_test
