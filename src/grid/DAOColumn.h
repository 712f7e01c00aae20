#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <Qt>
#include <memory>
#include <optional>
#include <vector>

#include "GridColors.h"

namespace kavlora {

class DataField;
class TDAOGrid;

/// A font with its colour, as the grid's fonts are set: the data font, the
/// title font, a column's fonts. Converts to QFont where only the face counts.
class TFont : public QFont {
public:
    TFont() = default;
    TFont(const QFont& font, const QColor& color = clWindowText) : QFont(font), color_(color) {}
    const QColor& color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }
    friend bool operator==(const TFont& a, const TFont& b) {
        return static_cast<const QFont&>(a) == static_cast<const QFont&>(b) && a.color_ == b.color_;
    }

private:
    QColor color_ = clWindowText;
};

/// Frame styles of the footer bevels.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

/// A grid column of the plain kind: which field it shows and how. Values
/// not set follow the grid (fonts, colour) or the field (width, alignment)
/// and change with them.
class TColumn {
public:
    virtual ~TColumn();
    TColumn(const TColumn&) = delete;
    TColumn& operator=(const TColumn&) = delete;

    /// Position in the grid's column collection (0-based, display order).
    int Index() const;

    const QString& FieldName() const { return fieldName_; }
    void setFieldName(const QString& name);
    /// The field of the open data set this column shows; null while the data
    /// set is closed or has no such field.
    DataField* Field() const { return field_; }

    /// The set caption, else the field name.
    QString TitleCaption() const;
    void setTitleCaption(const QString& caption);
    Qt::Alignment TitleAlignment() const { return titleAlignment_; }
    void setTitleAlignment(Qt::Alignment alignment);
    /// The set title font, else the grid's title font.
    TFont TitleFont() const;
    void setTitleFont(const TFont& font);
    /// Whether the title font was set for this column (not taken from the grid).
    bool TitleFontAssigned() const { return titleFont_.has_value(); }
    /// Whether the data font was set, rather than following the grid's.
    bool FontAssigned() const { return font_.has_value(); }
    QColor TitleColor() const { return titleColor_.value_or(clBtnFace); }
    void setTitleColor(const QColor& color);

    /// Width of the cells in pixels, grid lines not included: the set width,
    /// else the grid's default for the field.
    int Width() const;
    void setWidth(int width);
    /// The set alignment, else the field's, else left.
    Qt::Alignment Alignment() const;
    void setAlignment(Qt::Alignment alignment);
    /// The set font, else the grid's data font.
    TFont Font() const;
    void setFont(const TFont& font);
    /// The set background, else the grid's colour.
    QColor Color() const;
    void setColor(const QColor& color);
    bool Visible() const { return visible_; }
    void setVisible(bool visible);
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    /// Copies the plain column's properties of `source`, then its title caption.
    virtual void Assign(const TColumn& source);

protected:
    explicit TColumn(TDAOGrid& grid);
    /// The column now shows `field` (null: none); the grid calls this when its
    /// data set opens or closes.
    virtual void FieldBound() {}
    /// Tells the grid a property changed; `layout` when sizes may change.
    void Changed(bool layout) const;

private:
    friend class TDAOGridColumns;
    friend class TDAOGrid;
    void Bind(DataField* field);
    /// Binds to the field of the grid's open data set named FieldName (none when closed).
    void BindToGridField();

    TDAOGrid* grid_;
    QString fieldName_;
    DataField* field_ = nullptr;
    std::optional<QString> titleCaption_;
    Qt::Alignment titleAlignment_ = Qt::AlignLeft;
    std::optional<TFont> titleFont_;
    std::optional<QColor> titleColor_;
    std::optional<int> width_;
    std::optional<Qt::Alignment> alignment_;
    std::optional<TFont> font_;
    std::optional<QColor> color_;
    bool visible_ = true;
    bool readOnly_ = false;
};

/// The program's own column: the plain column plus display format, hint,
/// double-click opening, and the properties of the search, footer and
/// external-editor features.
class TDAOColumn : public TColumn {
public:
    bool AllowIncSearch() const { return allowIncSearch_; }
    void setAllowIncSearch(bool allow) { allowIncSearch_ = allow; }

    /// Display pattern such as ",0.00". Setting it also gives it to the
    /// column's field when that is numeric or a date; the grid gives it again
    /// whenever the data set opens, since the fields are made anew then.
    const QString& DisplayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format);
    /// Gives DisplayFormat to the field (numeric and date fields only).
    void ApplyDisplayFormat() const;

    const QString& EditFormat() const { return editFormat_; }
    void setEditFormat(const QString& format) { editFormat_ = format; }
    QWidget* EditControl() const { return editControl_; }
    void setEditControl(QWidget* control) { editControl_ = control; }

    TBevelCut FooterBevelInner() const { return footerBevelInner_; }
    void setFooterBevelInner(TBevelCut cut) { footerBevelInner_ = cut; Changed(true); }
    TBevelCut FooterBevelOuter() const { return footerBevelOuter_; }
    void setFooterBevelOuter(TBevelCut cut) { footerBevelOuter_ = cut; Changed(true); }
    int FooterBevelWidth() const { return footerBevelWidth_; }
    void setFooterBevelWidth(int width) { footerBevelWidth_ = width; Changed(true); }
    int FooterBorderWidth() const { return footerBorderWidth_; }
    void setFooterBorderWidth(int width) { footerBorderWidth_ = width; Changed(true); }
    const QColor& FooterColor() const { return footerColor_; }
    void setFooterColor(const QColor& color) { footerColor_ = color; Changed(true); }
    const TFont& FooterFont() const { return footerFont_; }
    void setFooterFont(const TFont& font) { footerFont_ = font; Changed(true); }
    const QStringList& FooterValue() const { return footerValue_; }
    void setFooterValue(const QStringList& lines) { footerValue_ = lines; Changed(true); }

    /// Shown as the hint over the title when not empty.
    const QString& Hint() const { return hint_; }
    void setHint(const QString& hint) { hint_ = hint; }
    /// A double-click on a cell opens its text as a document.
    bool ShellExecuteOnDblClick() const { return shellExecuteOnDblClick_; }
    void setShellExecuteOnDblClick(bool open) { shellExecuteOnDblClick_ = open; }

    /// The plain column's properties and the title caption; from another
    /// TDAOColumn also the footer lines, font, frame and colour, the hint,
    /// AllowIncSearch, DisplayFormat and ShellExecuteOnDblClick (never
    /// EditFormat nor EditControl).
    void Assign(const TColumn& source) override;

protected:
    explicit TDAOColumn(TDAOGrid& grid);
    void FieldBound() override { ApplyDisplayFormat(); }

private:
    friend class TDAOGridColumns;

    bool allowIncSearch_ = true;
    QString displayFormat_;
    QString editFormat_;
    QPointer<QWidget> editControl_;
    TBevelCut footerBevelInner_ = bvLowered;
    TBevelCut footerBevelOuter_ = bvRaised;
    int footerBevelWidth_ = 1;
    int footerBorderWidth_ = 1;
    QColor footerColor_ = clBtnFace;
    TFont footerFont_;
    QStringList footerValue_;
    QString hint_;
    bool shellExecuteOnDblClick_ = false;
};

/// The grid's columns in display order. Items are TDAOColumn while the
/// grid's DefaultColumns is False and plain TColumn while it is True. While
/// no column was added, the grid shows every field of an open data set in a
/// column of its own (made on opening, dropped on closing).
class TDAOGridColumns {
public:
    explicit TDAOGridColumns(TDAOGrid& grid);
    ~TDAOGridColumns();
    TDAOGridColumns(const TDAOGridColumns&) = delete;
    TDAOGridColumns& operator=(const TDAOGridColumns&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    /// `index` must be in 0..Count()-1.
    TColumn& operator[](int index) const { return *items_.at(static_cast<std::size_t>(index)); }
    /// The column as the program's own class; null for a plain column.
    TDAOColumn* DAOColumn(int index) const;
    /// The first column showing `fieldName` (ignoring case); null when none.
    TColumn* FindByField(const QString& fieldName) const;
    /// Whether new columns are TDAOColumn (the grid's DefaultColumns is False).
    bool OwnColumnClass() const;
    /// Whether the columns were made by the grid for the fields of the open data set.
    bool FromFields() const { return fromFields_; }

    /// A new column at the end. Columns made for the fields go first.
    TColumn& Add();
    void Delete(int index);
    void Clear();
    /// Moves the column at `from` to `to` (both in 0..Count()-1).
    void Move(int from, int to);

private:
    friend class TDAOGrid;
    std::unique_ptr<TColumn> Make();
    /// Columns for every field of the open data set, when none were added.
    void AddForFields();
    void DropFieldColumns();

    TDAOGrid& grid_;
    std::vector<std::unique_ptr<TColumn>> items_;
    bool fromFields_ = false;
};

}  // namespace kavlora
