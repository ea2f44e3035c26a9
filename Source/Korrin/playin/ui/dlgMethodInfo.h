// Method Information: the parameters of a method call being recorded in
// play-in, each bound to a variable in the method reference control. The
// box under it shows the call with the values once a binding changed. OK is
// refused while a parameter is unbound, and for a parameter bound to a
// variable of another chart than the one the call is recorded in. Modeless; it ends with Finished
// after hiding itself (OK, Cancel, or the close box, which means Cancel).
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;

namespace korrin {

class ctlRefMethod;
class repMethodInfo;

class dlgMethodInfo : public QDialog {
    Q_OBJECT
public:
    explicit dlgMethodInfo(QWidget* parent = nullptr);
    ~dlgMethodInfo() override;

    bool Canceled() const { return m_canceled; }
    std::shared_ptr<repMethodInfo> MethodInfo() const;
    void SetMethodInfo(const std::shared_ptr<repMethodInfo>& call);
    // The chart the call is recorded in, by its ID, read at OK (empty: any).
    void SetOwnChart(std::function<QString()> chartID) { m_ownChart = std::move(chartID); }

    ctlRefMethod* ReferenceControl() const { return m_ref; }
    QLineEdit* ValueBox() const { return m_txtVal; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

signals:
    void Finished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void ok();
    void cancel();
    void finish();

    ctlRefMethod* m_ref = nullptr;
    QLineEdit* m_txtVal = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::function<QString()> m_ownChart;
    bool m_canceled = false;
    bool m_ending = false;
};

} // namespace korrin
