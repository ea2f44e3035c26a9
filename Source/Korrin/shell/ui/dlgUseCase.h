// The use-case dialog ("Use Case Properties"): a use case's name,
// description and ID (shown, not edited). OK writes the fields into the use
// case; Cancel and the close box leave it unchanged. It has no cancel result.
#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
class QTextEdit;

namespace korrin {

class repUseCase;

class dlgUseCase : public QDialog {
    Q_OBJECT
public:
    explicit dlgUseCase(QWidget* parent = nullptr);

    std::shared_ptr<repUseCase> UseCase() const { return m_useCase; }
    void SetUseCase(const std::shared_ptr<repUseCase>& useCase);

    // Shows the dialog modally on the use case; answers whether OK took
    // its fields (false for Cancel and the close box).
    static bool Edit(const std::shared_ptr<repUseCase>& useCase, QWidget* parent = nullptr);

private:
    void ok();

    bool m_accepted = false;
    std::shared_ptr<repUseCase> m_useCase;
    QLineEdit* m_txtName;
    QLineEdit* m_txtID;
    QTextEdit* m_rtbDesc;
};

} // namespace korrin
