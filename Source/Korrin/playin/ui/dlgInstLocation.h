// The Instance Location dialog: the temperature of one location of an
// instance line and, on request, of the later locations of the same line.
// Three rules hold, each with its warning: a location in the prechart (other
// than the line's start) is cold, the line's end is cold, the line's start
// is hot. A location loaded against a rule opens with the other temperature
// and the rule's warning. OK writes; Cancel and the close box write nothing.
#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace korrin {

class repInstLocation;
class repLSC;

class dlgInstLocation : public QDialog {
    Q_OBJECT
public:
    explicit dlgInstLocation(QWidget* parent = nullptr);
    ~dlgInstLocation() override;

    void SetLocation(const std::shared_ptr<repInstLocation>& location);

    // Shows the dialog modally on the location.
    static void Edit(const std::shared_ptr<repInstLocation>& location, QWidget* parent = nullptr);

private:
    void hotChosen();
    void coldChosen();
    void choose(bool hot);
    void ok();
    bool inPreChart(const repInstLocation& location) const;
    repLSC* chart() const;

    std::shared_ptr<repInstLocation> m_location;
    QLabel* m_label;
    QRadioButton* m_hot;
    QRadioButton* m_cold;
    QCheckBox* m_fromNowOn;
};

} // namespace korrin
