// The method reference control: shows a method call (the method is fixed)
// and binds each of its parameters through the shared parameter list. It
// raises MethodChanged after every binding and after every pick from a
// chart, whatever was clicked. Hosts: the Method Information dialog, the
// message dialog and the parameter selection dialog (select-variable mode).
#pragma once

#include "ctlRefBase.h"

namespace korrin {

class repMethodInfo;

class ctlRefMethod : public ctlRefBase {
    Q_OBJECT
public:
    explicit ctlRefMethod(QWidget* parent = nullptr);
    ~ctlRefMethod() override;

    // A click on a parameter answers its variable; nothing opens.
    void SetSelectVarMode();
    std::shared_ptr<repMethodInfo> MethodInfo() const { return m_method; }
    // Shows the call; raises no event.
    void SetMethodInfo(const std::shared_ptr<repMethodInfo>& call);
    // The variable of the parameter clicked in select-variable mode.
    std::shared_ptr<repVariable> Variable() const { return m_variable; }

    std::shared_ptr<repVariable> BoundParam(int index) const override;

signals:
    // A parameter binding changed, or a pick from a chart ended.
    void MethodChanged();

protected:
    int ParamCount() const override;
    QString ParamName(int index) const override;
    std::shared_ptr<repType> ParamType(int index) const override;
    void BindParam(int index, const std::shared_ptr<repVariable>& variable) override;
    void ParamsEdited() override;
    void ParamPicked(int index, bool taken, const std::shared_ptr<repVariable>& variable) override;
    void SelectParam(int index) override;

private:
    void showMethod();

    std::shared_ptr<repMethodInfo> m_method;
    std::shared_ptr<repVariable> m_variable;
};

} // namespace korrin
