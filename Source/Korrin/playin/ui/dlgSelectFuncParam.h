// Asks which parameter of a function term or a method call to take: the
// term or call is shown in its reference control in select-variable mode,
// and a click on a parameter ends the dialog with that parameter's variable
// (none when it is unbound). The close box ends it with no variable. Shown
// modally through DialogRunner.
#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace korrin {

class ctlRefFunc;
class ctlRefMethod;
class repFunctionInfo;
class repMethodInfo;
class repVariable;

class dlgSelectFuncParam : public QDialog {
    Q_OBJECT
public:
    explicit dlgSelectFuncParam(QWidget* parent = nullptr);
    ~dlgSelectFuncParam() override;

    void SetTitle(const QString& title);
    void SetFunctionInfo(const std::shared_ptr<repFunctionInfo>& term);
    void SetMethodInfo(const std::shared_ptr<repMethodInfo>& call);
    // The clicked parameter's variable; none before a click.
    std::shared_ptr<repVariable> Variable() const;

    QLabel* TitleLabel() const { return m_title; }
    ctlRefFunc* FunctionControl() const { return m_func; }
    ctlRefMethod* MethodControl() const { return m_method; }

private:
    void parameterClicked();

    QLabel* m_title = nullptr;
    ctlRefFunc* m_func = nullptr;
    ctlRefMethod* m_method = nullptr;
    bool m_isFunction = true;
    bool m_clicked = false;
};

} // namespace korrin
