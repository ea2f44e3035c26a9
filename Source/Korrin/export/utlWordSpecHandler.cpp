/*
 * Builds the whole document in memory first and only then writes it out. SpecificationDocument
 * walks the use cases and their charts in index order, turning names into headings, and
 * descriptions and translated text into paragraphs; it reads nothing but its arguments and the
 * system locale. CreateWordSpecification feeds it the repository's specification and passes the
 * result to clsOdtWriter, whose answer it returns unchanged.
 */
#include "utlWordSpecHandler.h"

#include "clsOdtWriter.h"
#include "utlEnglishTranslator.h"

#include "core/Singletons.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"

#include <QLocale>
#include <QRegularExpression>

namespace korrin {

namespace {

// The heading's text, then the description (when there is one) as body
// paragraphs: "Description: ", its lines, and an empty line.
void addHeadingWithDescription(clsSpecDocument& document, int level, const QString& heading,
                               const QString& description)
{
    document.AddHeading(level, heading);
    if (description.isEmpty())
        return;
    document.AddLine(QStringLiteral("Description: "));
    // The pair has to come first in the pattern: "a\r\nb" then splits into "a" and "b", whereas
    // with a lone \r tried first it would give an empty paragraph between them.
    for (const QString& line : description.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        document.AddLine(line);
    document.AddLine(QString());
}

clsSpecDocument::Run titleRun(const QString& text, int points, bool underline)
{
    clsSpecDocument::Run run;
    run.text = text;
    run.bold = true;
    run.underline = underline;
    run.points = points;
    return run;
}

} // namespace

clsSpecDocument utlWordSpecHandler::SpecificationDocument(const repSpecification& spec,
                                                          const QString& specificationFile, const QDateTime& now)
{
    clsSpecDocument document;
    document.AddParagraph({titleRun(QStringLiteral("Behavioral Requirements Specification"), 18, true)}, true);
    document.AddParagraph({titleRun(QStringLiteral("Based on: ") + specificationFile, 12, false)}, true);
    clsSpecDocument::Run created = titleRun(
        QStringLiteral("Created on ") + QLocale::system().toString(now, QLocale::ShortFormat), 12, false);
    // The footnote hangs on the run, so it has to be set before the run is copied into the
    // paragraph below.
    created.footnote = QStringLiteral("This file was created automatically by Korrin.");
    document.AddParagraph({created}, true);
    document.AddTableOfContents();
    document.AddPageBreak();

    utlEnglishTranslator translator;
    // Use cases and charts are counted from 1. A null entry is skipped with its heading and
    // everything below it.
    for (int u = 1; u <= spec.UseCases(); ++u) {
        const std::shared_ptr<repUseCase> useCase = spec.UseCase(u);
        if (!useCase)
            continue;
        addHeadingWithDescription(document, 1, QStringLiteral("Use Case: ") + useCase->Name(),
                                  useCase->Description());
        document.AddHeading(2, QStringLiteral("Scenarios:"));
        for (int c = 1; c <= useCase->LSCs(); ++c) {
            const std::shared_ptr<repLSC> lsc = useCase->LSC(c);
            if (!lsc)
                continue;
            addHeadingWithDescription(document, 3, QStringLiteral("LSC: ") + lsc->Name(), lsc->Description());
            // The split keeps empty parts, so a blank line in the translation stays a paragraph
            // and an empty translation still gives one empty paragraph.
            for (const QString& line : translator.TranslateToEnglish(*lsc).split(QStringLiteral("\r\n")))
                document.AddLine(line);
        }
    }
    return document;
}

QString utlWordSpecHandler::CreateWordSpecification(const QString& path, const QString& specificationFile)
{
    // The clock is read once, so the time printed in the title block and the time handed to the
    // writer are the same.
    const QDateTime now = QDateTime::currentDateTime();
    return clsOdtWriter::Write(
        path, SpecificationDocument(*Singletons::Get<repRepository>().Specification(), specificationFile, now), now);
}

} // namespace korrin
