// Helpers of the RoutineComposer tests: the sample library project
// (samples/BakeKit) and the application description whose types it uses,
// documents built from text, files read and written, and the message boxes
// shown.
#pragma once

#include "TestSupport.h"
#include "TextFiles.h"
#include "WidgetDriving.h"

#include "RoutineComposer/repApplication.h"
#include "XmlUtil.h"

#include <gtest/gtest.h>

#include <QDir>

namespace korrin::routinecomposer::test {

using korrin::test::Child;
using korrin::test::Choose;
using korrin::test::Click;
using korrin::test::Document;
using korrin::test::PromptScope;
using korrin::test::ReadText;
using korrin::test::TypeInto;
using korrin::test::WriteText;

// The sample library project: its descriptor and the code generated from
// it, with one routine filled in.
inline QString SampleFolder()
{
    return QDir::cleanPath(QStringLiteral(KORRIN_TEST_DATA_DIR "/../../../samples/BakeKit"));
}

inline QString SampleFile(const QString& name)
{
    return SampleFolder() + QLatin1Char('/') + name;
}

// The description of the sample panel OvenShop, whose types the sample
// library's functions use.
inline QString BakeryDescription()
{
    return QDir::cleanPath(QStringLiteral(KORRIN_TEST_DATA_DIR "/../../../Source/Bakery/appBakery.xml"));
}

inline QString DataFile(const QString& name)
{
    return QStringLiteral(KORRIN_TEST_DATA_DIR "/") + name;
}

inline QDomDocument FileDocument(const QString& path)
{
    const xml::LoadResult loaded = xml::LoadFile(path);
    EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
    return loaded.document;
}

// The model holding OvenShop's types and then the sample library.
inline void LoadSample(repApplication& app)
{
    ASSERT_EQ(app.LoadFromXML(FileDocument(BakeryDescription())), QString());
    ASSERT_EQ(app.LoadFromXML(FileDocument(SampleFile(QStringLiteral("BakeKit.xml")))), QString());
}

// The message boxes shown, as their texts.
inline QStringList Messages(const ScriptedPrompts& prompts)
{
    QStringList texts;
    for (const PromptRecord& r : prompts.Records())
        if (r.kind == PromptRecord::Kind::MessageBox)
            texts << r.text;
    return texts;
}

// The titles of the file dialogs shown, in order.
inline QStringList FileDialogs(const ScriptedPrompts& prompts)
{
    QStringList titles;
    for (const PromptRecord& r : prompts.Records())
        if (r.kind == PromptRecord::Kind::OpenFile || r.kind == PromptRecord::Kind::SaveFile
            || r.kind == PromptRecord::Kind::OpenFiles)
            titles << r.title;
    return titles;
}

} // namespace korrin::routinecomposer::test
