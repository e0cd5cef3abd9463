#pragma once

#include "core/WindowRegistry.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace ajanda::contacts {

// "Telefon kodları": the Turkish area codes ("tr.tlf") and the country
// codes ("int.tlf") in two fixed-width lists; a chosen line is copied into
// the box above its list. A missing file leaves its list empty. Closes with
// "Ka&pat" or Esc. Registered as WindowRegistry::AreaCodes while open.
class AreaCodesWindow : public QWidget {
    Q_OBJECT
public:
    explicit AreaCodesWindow(QWidget* parent = nullptr);
    ~AreaCodesWindow() override;

    QListWidget* areaList() const { return m_areas; }
    QListWidget* countryList() const { return m_countries; }
    QLineEdit* areaBox() const { return m_areaBox; }
    QLineEdit* countryBox() const { return m_countryBox; }

public Q_SLOTS:
    void kapat();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QListWidget* m_areas = nullptr;
    QListWidget* m_countries = nullptr;
    QLineEdit* m_areaBox = nullptr;
    QLineEdit* m_countryBox = nullptr;
    core::WindowRegistration m_registration;
};

} // namespace ajanda::contacts
