#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
namespace Ui {
class About;
}

// The about window's own view: the program's icon and name, the version and copyright
// lines and the two buttons that lead to the product's pages. Escape closes it.
class AboutInfoWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kVersionFormat = "Version %1";
    static constexpr int kTitlePixelSize = 20;
    static constexpr int kIconPixelSize = 64;
    // The rim's width at 96 dpi, and how far it stands from the ground.
    static constexpr double kRimWidth = 1.5;
    static constexpr double kRimContrast = 3.5;

    explicit AboutInfoWindow(QWidget* parent = nullptr);
    ~AboutInfoWindow() override;

    void setupInfo(const QString& version, const QString& copyright);
    QLabel* infoText() const;
    QLabel* copyrightText() const;
    QPushButton* homepageButton() const;
    QPushButton* twitterButton() const;

signals:
    void homepageRequested();
    void twitterAccountRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The icon, with a rim that keeps its outline plain on a dark ground.
    void showIcon();

    std::unique_ptr<Ui::About> m_ui;
};
