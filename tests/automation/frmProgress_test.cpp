/*
 * Checks the progress window's parts by object name, and that the bar's width is given in
 * hundredths of the background's width: 50 gives half, 100 gives all of it, 130 is held at 100.
 * The bar also keeps the background's height.
 */
#include "automation/frmProgress.h"
#include "Children.h"

#include <gtest/gtest.h>

TEST(FrmProgress, BarWidthIsInHundredthsOfItsBackground)
{
    QWidget owner;
    frmProgress window(&owner);
    EXPECT_EQ(window.windowTitle(), "FTP Uploading");
    ASSERT_NE(window.findChild<QWidget*>("Picture1"), nullptr);
    ASSERT_NE(window.findChild<QWidget*>("pbUpload"), nullptr);
    EXPECT_EQ(child<QWidget>(window, "pbUpload")->width(), 0);
    window.setBarWidth(50);
    EXPECT_EQ(child<QWidget>(window, "pbUpload")->width(), child<QWidget>(window, "Picture1")->width() / 2);
    window.setBarWidth(100);
    EXPECT_EQ(child<QWidget>(window, "pbUpload")->width(), child<QWidget>(window, "Picture1")->width());
    window.setBarWidth(130);
    EXPECT_EQ(window.barWidth(), 100);
    EXPECT_EQ(child<QWidget>(window, "pbUpload")->height(), child<QWidget>(window, "Picture1")->height());
}
