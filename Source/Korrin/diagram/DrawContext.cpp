/*
 * Default answers of the drawing context, and the process-wide slot that Install fills and
 * Installed reads.
 */
#include "DrawContext.h"

#include "model/utlConditionHandler.h"

namespace korrin {

namespace {

std::shared_ptr<DrawContext>& installed()
{
    static std::shared_ptr<DrawContext> context;
    return context;
}

} // namespace

// Left empty on purpose: the caller's iteration and limit keep the values they came with.
void DrawContext::LoopInfo(int /*loopId*/, int& /*iteration*/, int& /*limit*/) const
{
}

int DrawContext::ConditionTruth(const repCondition& condition) const
{
    return utlConditionHandler::EvaluateCondition(condition);
}

int DrawContext::ExpressionTruth(const repCondExpression& expression) const
{
    return utlConditionHandler::EvaluateCondExpression(expression);
}

std::optional<CutPicture> DrawContext::Cut(const repLSC& /*chart*/) const
{
    return std::nullopt;
}

void DrawContext::Install(std::shared_ptr<DrawContext> context)
{
    installed() = std::move(context);
}

std::shared_ptr<DrawContext> DrawContext::Installed()
{
    static const std::shared_ptr<DrawContext> builtIn = std::make_shared<DrawContext>();
    // The built-in context is made once, on first use, and answers whenever the slot holds null,
    // so callers may dereference the result unchecked.
    return installed() ? installed() : builtIn;
}

} // namespace korrin
