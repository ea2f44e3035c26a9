// The assembled program of the tests that make and delete application items
// through the explorer: its Add Internal Object, Add Class and Add Type with
// the name typed into the item's dialog, and an item's Delete answered Yes.
#pragma once

#include "TwoSampleChartsProgram.h"

#include "application/repClass.h"
#include "application/repInternalObject.h"
#include "application/repType.h"

#include <QLineEdit>
#include <QTest>

namespace korrin::test {

class ExplorerItemsProgram : public TwoSampleChartsProgram {
protected:
    // The explorer's Add of the folder, the name typed into the item's
    // dialog and OK; the item made, or null.
    std::shared_ptr<repInternalObject> addObject(const QString& name)
    {
        const int before = app()->IntObjects();
        addItem(QStringLiteral("Internal Objects"), "pmnuAddIntObject", name);
        EXPECT_EQ(app()->IntObjects(), before + 1);
        return app()->IntObjects() > before ? app()->IntObject(app()->IntObjects()) : nullptr;
    }
    std::shared_ptr<repClass> addClass(const QString& name)
    {
        const int before = app()->Classes();
        addItem(QStringLiteral("Classes"), "pmnuAddClass", name);
        EXPECT_EQ(app()->Classes(), before + 1);
        return app()->Classes() > before ? app()->Class(app()->Classes()) : nullptr;
    }
    std::shared_ptr<repType> addType(const QString& name)
    {
        const int before = app()->AppTypes();
        addItem(QStringLiteral("Types"), "pmnuTypesAdd", name);
        EXPECT_EQ(app()->AppTypes(), before + 1);
        return app()->AppTypes() > before ? app()->AppType(app()->AppTypes()) : nullptr;
    }

    // The item's Delete in the explorer, its question answered Yes.
    void deleteFromExplorer(const QString& key, const char* item)
    {
        prompts->Clear();
        prompts->Enqueue(MsgResult::Yes);
        popup(key, item);
    }

private:
    void addItem(const QString& folder, const char* item, const QString& name)
    {
        onDialog = [name](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
            ASSERT_NE(box, nullptr);
            box->setText(name);
            QTest::keyClick(box, Qt::Key_Return);
            if (d.isVisible())
                for (const char* ok : {"cmdOK", "OKButton"})
                    if (auto* b = d.findChild<QAbstractButton*>(QLatin1String(ok)))
                        b->click();
        };
        popup(folder, item);
        onDialog = nullptr;
    }
};

} // namespace korrin::test
