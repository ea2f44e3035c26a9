// Method Details: a value for each parameter of a method call made in
// play-out. Each row holds a parameter's name, a text box and "...", which
// asks for a value of the parameter's type. OK checks that every box holds
// a value before it binds anything; then each parameter holds its box's
// text in a variable of the played chart. Rows without a parameter are
// hidden and the dialog shrinks. Modeless; it ends with Finished after
// hiding itself (OK, Cancel, or the close box, which means Cancel).
#pragma once

#include <QDialog>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korrin {

class repLSC;
class repMethodInfo;

class dlgRunMethodCall : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 5;

    explicit dlgRunMethodCall(QWidget* parent = nullptr);
    ~dlgRunMethodCall() override;

    bool Canceled() const { return m_canceled; }
    std::shared_ptr<repMethodInfo> MethodInfo() const { return m_call; }
    void SetMethodInfo(const std::shared_ptr<repMethodInfo>& call);
    // The chart whose variables take the values (the played chart).
    void SetLSC(const std::shared_ptr<repLSC>& lsc) { m_lsc = lsc; }

    QLabel* MethodNameLabel() const { return m_lblMethodName; }
    QFrame* Row(int index) const { return m_rows.at(static_cast<std::size_t>(index)).frame; }
    QLabel* NameLabel(int index) const { return m_rows.at(static_cast<std::size_t>(index)).name; }
    QLineEdit* ValueBox(int index) const { return m_rows.at(static_cast<std::size_t>(index)).value; }
    QPushButton* NewValueButton(int index) const { return m_rows.at(static_cast<std::size_t>(index)).newValue; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

signals:
    void Finished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    struct RowControls {
        QFrame* frame = nullptr;
        QLabel* name = nullptr;
        QLineEdit* value = nullptr;
        QPushButton* newValue = nullptr;
    };

    void askValue(int row);
    void ok();
    void cancel();
    void finish();

    QLabel* m_lblMethodName = nullptr;
    std::array<RowControls, kRows> m_rows;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::shared_ptr<repMethodInfo> m_call;
    std::shared_ptr<repLSC> m_lsc;
    bool m_canceled = false;
    bool m_ending = false;
};

} // namespace korrin
