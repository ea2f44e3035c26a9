// The fixture of the next-state block tests: the translation fixture with a
// model text that the block writers append to, the clause lines of a block,
// universal charts without prechart, and a range type for properties that
// conditions compare.
#pragma once

#include "SmvBlockCheck.h"
#include "SmvTestSupport.h"

#include "smv/spoModelText.h"
#include "smv/spoSMVTrans.h"

namespace korrin::test {

class TransitionFixture : public SmvFixture {
protected:
    void SetUp() override
    {
        SmvFixture::SetUp();
        m_range = std::make_shared<repType>();
        m_range->SetID(QStringLiteral("ID10004"));
        m_range->SetName(QStringLiteral("Degrees"));
        m_range->SetKind(type_kind::kRange);
        m_range->SetMinValue(QStringLiteral("0"));
        m_range->SetMaxValue(QStringLiteral("300"));
        // Lamp: Reset() without parameters, method 2.
        m_reset = std::make_shared<repMethod>();
        m_reset->SetID(2);
        m_reset->SetName(QStringLiteral("Reset"));
        m_lamp->AddMethod(m_reset);
        // Lamp: Dim(level) with a symbolic parameter, method 3.
        m_dim = std::make_shared<repMethod>();
        m_dim->SetID(3);
        m_dim->SetName(QStringLiteral("Dim"));
        m_dim->SetParams(1);
        m_dim->SetParamType(1, m_symType);
        m_lamp->AddMethod(m_dim);
    }

    // What `write` has the block writers it is handed append to a model
    // text of their own.
    template <class Write>
    QString Written(Write write)
    {
        spoModelText text;
        spoSMVTrans writer(Data(), text);
        write(writer);
        return text.Text();
    }
    // The clause lines of the text's blocks, without their indentation.
    static QStringList Clauses(const QString& text)
    {
        QStringList clauses;
        bool inCase = false;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1String(":= case")))
                inCase = true;
            else if (line.startsWith(QLatin1String("esac;")))
                inCase = false;
            else if (inCase)
                clauses << line.trimmed();
        }
        return clauses;
    }
    // The element clauses of the instance's main-chart block: its clauses
    // without the first (inactivity) and the last (keep).
    QStringList MainClauses(const repInstance& instance, const repLSC& chart)
    {
        const QString block = Written([&](spoSMVTrans& writer) { writer.LocationTransition(instance, chart); });
        EXPECT_EQ(MalformedBlocks(block), QStringList()) << block.toStdString();
        const QStringList clauses = Clauses(block);
        return clauses.size() >= 2 ? clauses.mid(1, clauses.size() - 2) : QStringList();
    }
    // The same for the prechart block: without its two first clauses
    // (inactive, violated) and the keep clause.
    QStringList PrechartClauses(const repInstance& instance, const repLSC& chart)
    {
        const QString block = Written([&](spoSMVTrans& writer) { writer.LocationTransitionPrechart(instance, chart); });
        EXPECT_EQ(MalformedBlocks(block), QStringList()) << block.toStdString();
        const QStringList clauses = Clauses(block);
        return clauses.size() >= 3 ? clauses.mid(2, clauses.size() - 3) : QStringList();
    }

    // A universal chart numbered n without prechart.
    std::shared_ptr<repLSC> Plain(int n, const QString& name, const QStringList& objects,
                                  const std::function<void(repLSC&)>& main)
    {
        auto chart = Existential(n, name, objects, main);
        chart->SetMode(repLSC::kUniversal);
        return chart;
    }

    // A message between the chart's instances of two objects that sets the
    // receiver's property to a function term's result.
    std::shared_ptr<repMessage> FunctionMsg(repLSC& chart, const QString& from, const QString& to, int propertyID)
    {
        const auto receiver = Of(chart, to);
        auto message = std::make_shared<repMessage>();
        message->InitSelf(chart, repMessage::kPropertyChange, Of(chart, from), receiver,
                          receiver->AppObject()->GetPropertyByID(propertyID), QString());
        message->SetFuncInfo(FunctionTerm(QStringLiteral("Twice")));
        chart.AddElement(message, false);
        return message;
    }

    std::shared_ptr<repType> m_range;
    std::shared_ptr<repMethod> m_reset;
    std::shared_ptr<repMethod> m_dim;
};

} // namespace korrin::test
