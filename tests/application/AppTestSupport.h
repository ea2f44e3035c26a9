// Helpers for the application-model tests: a fixture that releases the
// global managers after each case and records prompts, and XML helpers.
#pragma once

#include "TestSupport.h"
#include "XmlUtil.h"
#include "core/Singletons.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace korrin::test {

class AppModelTest : public ::testing::Test {
protected:
    void TearDown() override { Singletons::Release(); }

    // The root element of `text`, which must be well-formed.
    static QDomElement Parse(const QString& text)
    {
        const xml::LoadResult r = xml::LoadText(text);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return r.document.documentElement();
    }
    static QDomDocument ParseDocument(const QString& text)
    {
        const xml::LoadResult r = xml::LoadText(text);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return r.document;
    }
    // The number of warnings among the prompts recorded so far.
    int Warnings()
    {
        int n = 0;
        for (const auto& record : prompts->Records())
            n += record.icon == MsgIcon::Warning ? 1 : 0;
        return n;
    }

    PromptScope prompts;
};

} // namespace korrin::test
