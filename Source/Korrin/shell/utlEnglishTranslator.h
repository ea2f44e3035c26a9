// Stand-in for the translation of a chart into English prose. The prose and
// the dialog that shows it come with chart translation; until then the text
// is empty and translations are counted.
#pragma once

#include <QString>

#include <memory>

namespace korrin {

class IChartSeam;

class utlEnglishTranslator {
public:
    QString TranslateToEnglish(const std::shared_ptr<IChartSeam>&)
    {
        ++translations();
        return QString();
    }

    // How many charts were translated in this process.
    static int& translations()
    {
        static int count = 0;
        return count;
    }
};

} // namespace korrin
