// What the two reference controls share: a frame with a name label, "(",
// five parameter labels and ")", laid out in twips from the texts' widths,
// and a parameter list that opens when the pointer rests on a parameter and
// is chosen from by releasing the mouse button over a row:
//   0 "<name>" unbinds the parameter, 1 "<From LSC> " takes the variable of
//   the next element clicked in a chart window or the object map, 2 "<New
//   Value> " binds a new variable holding a value of the parameter's type,
//   3 "<Variable> " binds a variable picked in the current chart's symbol
//   table.
// In select-variable mode nothing opens: a click on a parameter answers its
// variable (VarChanged).
//
// While a pick from a chart runs, the editing controls are disabled and
// EnableOKCancel(false) tells the host to disable its OK and Cancel; Esc
// ends the pick with nothing chosen. Geometry is kept in twips and turned
// into pixels through the one twips helper.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QListWidget;

namespace korrin {

class IgrpElem;
class repType;
class repVariable;

class ctlRefBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxParams = 5;
    // Rows of the parameter list.
    enum ParamRow { kRowName = 0, kRowFromLSC = 1, kRowNewValue = 2, kRowVariable = 3 };

    ~ctlRefBase() override;

    // A new variable of the current play-in chart holding a value of the
    // type, named by the user; none when the value dialog was cancelled or
    // there is no chart. An empty name (or Cancel) keeps the default name.
    static std::shared_ptr<repVariable> GetNewVarAndValue(const std::shared_ptr<repType>& type, QWidget* parent);
    // The variable the user picks in the current chart's symbol table.
    static std::shared_ptr<repVariable> PickVariableFromTable(QWidget* parent);
    // The variable that a clicked element offers: an assignment's variable,
    // a message's only variable, or the parameter the user chooses in the
    // selection dialog of a message's function term or method call. `taken`
    // is false for an element that offers nothing.
    static std::shared_ptr<repVariable> VariableOfElement(const std::shared_ptr<IgrpElem>& element, bool& taken,
                                                          QWidget* parent);

    // The control's width and height in twips.
    int WidthTwips() const { return m_widthTwips; }
    int HeightTwips() const { return m_heightTwips; }
    // Whether a pick from a chart is under way.
    bool IsPicking() const { return m_picking; }
    // The close box of a dialog hosting the control: a pick from a chart
    // under way ends first and the dialog stays; otherwise, unless the
    // dialog is already ending, the close box is its Cancel. False when the
    // dialog should close as usual.
    bool HostCloseTaken(QCloseEvent& event, bool ending, const std::function<void()>& cancel) const;
    bool SelectVarMode() const { return m_selectVarMode; }

    QGroupBox* Frame() const { return m_frame; }
    QLabel* NameLabel() const { return m_name; }
    QLabel* LeftParen() const { return m_leftP; }
    QLabel* RightParen() const { return m_rightP; }
    // Label i shows parameter i + 1.
    QLabel* ParamLabel(int index) const { return m_params.at(static_cast<std::size_t>(index)); }
    QListWidget* ParamList() const { return m_lstParam; }
    // The variable bound to parameter `index` (1..5).
    virtual std::shared_ptr<repVariable> BoundParam(int index) const = 0;

    // Twips geometry of a child of the frame.
    static void PlaceTwips(QWidget* widget, int left, int top, int width, int height);
    static int LeftTwips(const QWidget* widget);
    static int TopTwips(const QWidget* widget);
    static int WidthOfTwips(const QWidget* widget);
    static int HeightOfTwips(const QWidget* widget);
    // The text width of a label's caption in twips, as the label shows it.
    static int TextWidthTwips(const QLabel* label);

signals:
    // A parameter was clicked in select-variable mode, or (function
    // control) a variable was chosen.
    void VarChanged();
    // False when a pick from a chart starts, true when it ends.
    void EnableOKCancel(bool enabled);

protected:
    // `nameLeft`: where the name label starts, in twips.
    ctlRefBase(const QString& frameCaption, const QString& nameCaption, int nameLeft, QWidget* parent);
    // Where the name row stands, in twips from the frame's top.
    static constexpr int kNameTop = 330;
    // The second row (the function control's variable).
    static constexpr int kSecondRowTop = 690;

    // What the subclass gives of the shown term or call.
    virtual int ParamCount() const = 0;
    // Empty when the parameter has no declared name (string and identity
    // terms): such a parameter opens no list.
    virtual QString ParamName(int index) const = 0;
    virtual std::shared_ptr<repType> ParamType(int index) const = 0;
    virtual void BindParam(int index, const std::shared_ptr<repVariable>& variable) = 0;
    // A label's tip for parameter `index`.
    virtual QString ParamTip(int index) const;
    // After rows 0, 2 and 3 of the list.
    virtual void ParamsEdited() = 0;
    // The end of a pick started from the parameter list: `taken` when the
    // element offered a variable.
    virtual void ParamPicked(int index, bool taken, const std::shared_ptr<repVariable>& variable) = 0;
    // Enables or disables the editing controls around a pick.
    virtual void SetEditingEnabled(bool enabled);
    // Mouse moves over the frame's background, and over other children of
    // the frame that a subclass watches; true when handled.
    virtual void HideOverlays();
    virtual bool HandleChildMouse(QObject* watched, QEvent* event);
    // The variable list's choice of a variable for the select mode's click.
    virtual void SelectParam(int index);

    // Select-variable mode on; no list opens, so the control keeps only
    // the height of its name row.
    void SetSelectVarModeFlag();
    // Sets the name caption and its width (text width + 20).
    void ShowName(const QString& caption);
    void LayoutParameters();
    void HideParamLabels();
    // Runs a pick from a chart: disables editing, waits for the next element
    // click (or Esc), hands the element's variable to `done` and enables
    // editing again. Returns false when the control went meanwhile.
    bool RunPick(const std::function<void(bool taken, const std::shared_ptr<repVariable>& variable)>& done);
    // Places a list at a label, as wide as the label + 20 or the least width.
    void OpenListAt(QListWidget* list, const QLabel* label, int minWidthTwips);
    // Watches the child's mouse moves and releases.
    void Watch(QWidget* child);
    // The row under a point of a list's viewport, within its rows.
    static int RowAt(const QListWidget* list, int y);

    QSize sizeHint() const override { return minimumSize(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    int m_minListWidth = 0; // twips
    int m_lastParam = 0;    // the parameter of the last opened list, 1..5

private:
    void openParamList(int labelIndex);
    void chooseParamRow(int row);
    void emphasize(QLabel* label, bool on);
    void setControlWidth(int twips);

    QGroupBox* m_frame = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_leftP = nullptr;
    QLabel* m_rightP = nullptr;
    std::array<QLabel*, kMaxParams> m_params{};
    QListWidget* m_lstParam = nullptr;
    bool m_selectVarMode = false;
    bool m_picking = false;
    int m_widthTwips = 0;
    int m_heightTwips = 0;
};

} // namespace korrin
