/*
 * Turns the text of a description element into an optional 16-bit number, keeping a missing
 * element apart from a bad one.
 */
#include "PanelComposer/DescriptionValues.h"

#include "NumberText.h"

namespace korrin::panelcomposer {

std::optional<int> OptInteger16(XmlItemReader& reader, const QString& name)
{
    const std::optional<QString> text = reader.OptText(name);
    if (!text)
        return std::nullopt;
    const std::optional<std::int16_t> value = contract::ParseInteger16(text->toStdString());
    if (!value) {
        reader.Fail(QStringLiteral("the element \"%1\" holds \"%2\", which is not a number from -32768 to 32767.")
                        .arg(name, *text));
        // Zero and not nullopt, since the element is present; the reader carries the failure.
        return 0;
    }
    return *value;
}

} // namespace korrin::panelcomposer
