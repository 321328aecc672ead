/*
 * Checks that InstanceLock gives a folder to one holder at a time: acquire and acquireCopyNumber
 * take the lock file named by lockFileName, and held() reports whether a lock was taken.
 * Destroying the object frees the lock and removes its file. A folder where no lock file can be
 * made counts as free, with held() false.
 */
#include "platform/files/InstanceLock.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

using platform::InstanceLock;

TEST(InstanceLock, OneCopyOwnsAFolderUntilItEnds)
{
    QTemporaryDir folder;
    const QString file = InstanceLock::lockFileName(folder.path());
    {
        InstanceLock first;
        ASSERT_TRUE(first.acquire(folder.path()));
        EXPECT_TRUE(first.held());
        EXPECT_TRUE(QFile::exists(file));
        InstanceLock second;
        EXPECT_FALSE(second.acquire(folder.path())) << "a second copy of the same folder";
        EXPECT_FALSE(second.held());
        QTemporaryDir other;
        EXPECT_TRUE(second.acquire(other.path())) << "another folder is free";
    }
    EXPECT_FALSE(QFile::exists(file)) << "the lock file goes with its copy";
    InstanceLock later;
    EXPECT_TRUE(later.acquire(folder.path()));
}

TEST(InstanceLock, ALeftOverFileIsTakenOverAndAnUnwritableFolderCountsAsFree)
{
    QTemporaryDir folder;
    // A file with the lock's name but no lock on it; acquire takes it over instead of treating the
    // folder as taken.
    QFile left(InstanceLock::lockFileName(folder.path()));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));  // a crashed copy's file, no lock on it
    left.write("12345\n");
    left.close();
    InstanceLock lock;
    EXPECT_TRUE(lock.acquire(folder.path()));
    EXPECT_TRUE(lock.held());

    InstanceLock nowhere;
    EXPECT_TRUE(nowhere.acquire(folder.path() + "/no/such/folder"));
    EXPECT_FALSE(nowhere.held());
}

TEST(InstanceLock, EachRunningCopyGetsTheFirstFreeNumber)
{
    QTemporaryDir folder;
    auto first = std::make_unique<InstanceLock>();
    EXPECT_EQ(first->acquireCopyNumber(folder.path()), 1);
    InstanceLock second, third;
    EXPECT_EQ(second.acquireCopyNumber(folder.path()), 2);
    EXPECT_EQ(third.acquireCopyNumber(folder.path()), 3);
    EXPECT_TRUE(QFile::exists(InstanceLock::lockFileName(folder.path(), 2)));
    // Destroying the first holder frees number 1, which the next caller gets back instead of 4.
    first.reset();
    InstanceLock fourth;
    EXPECT_EQ(fourth.acquireCopyNumber(folder.path()), 1) << "the first copy's number is free again";
    InstanceLock nowhere;
    EXPECT_EQ(nowhere.acquireCopyNumber(folder.path() + "/no/such/folder"), 1);
}
