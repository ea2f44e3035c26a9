// PanelComposer's reader of Qt Designer forms, as the tool reads a panel
// project's form. A form it accepts lists its parents before their
// children, with rectangles inside the bounds it promises.
#include "FuzzSupport.h"

#include "PanelComposer/DesignForm.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    korrin::fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace korrin;
    using panelcomposer::DesignForm;
    fuzz::InputScope scope;
    QString error;
    const auto form = DesignForm::Read(fuzz::WriteInput(data, size, QStringLiteral("input.ui")), error);
    if (!form)
        return 0;
    const auto& controls = form->Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto& c = *controls[i];
        const bool parentFirst = c.Parent < static_cast<int>(i);
        const QRect& r = c.Rect;
        const bool bounded = r.width() >= 0 && r.height() >= 0 && std::abs(r.x()) <= DesignForm::kMaxPixels
                             && std::abs(r.y()) <= DesignForm::kMaxPixels;
        if (!parentFirst || !bounded || c.Index < -1 || (c.Index >= 0 && c.Name.isEmpty())) {
            std::fprintf(stderr, "control %zu of an accepted form is refused: parent %d, index %d\n", i, c.Parent,
                         c.Index);
            std::abort();
        }
        if (form->GetControlByNameAndIndex(c.Name, c.Index) == nullptr) {
            std::fprintf(stderr, "control %zu of an accepted form is refused: not found by its binding\n", i);
            std::abort();
        }
    }
    return 0;
}
