// The save store's writer thread, on a real folder: the frame hands a save's text over and goes on; a burst of
// saves while one is written costs one more write; outcomes reach the store later; shutting the store down
// writes what waits.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "store_fixture.h"

namespace statetest {
namespace {
using game::Data;

const Content kA{"Anna", 1, 10};
const Content kB{"Bruno", 2, 20};

// The disk file system with a gate that holds every write while it is closed, a count of the slot-0 writes
// and a number of writes still to refuse. Used from the writer thread and the test's thread at once.
class GatedDisk : public engine::DiskFileSystem {
 public:
  using DiskFileSystem::DiskFileSystem;

  void write(const std::string& path, std::string_view bytes) override {
    {
      std::unique_lock lock(mutex_);
      opened_.wait(lock, [&] { return open_; });
      if (refusals_ > 0) {
        --refusals_;
        throw engine::FileError(path, "no space left on the device");
      }
    }
    DiskFileSystem::write(path, bytes);
    std::lock_guard lock(mutex_);
    if (path == "save0") ++slotWrites_;
  }
  void setOpen(bool open) {
    {
      std::lock_guard lock(mutex_);
      open_ = open;
    }
    opened_.notify_all();
  }
  void refuse(int writes) {
    std::lock_guard lock(mutex_);
    refusals_ = writes;
  }
  int slotWrites() {
    std::lock_guard lock(mutex_);
    return slotWrites_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = true;
  int refusals_ = 0;
  int slotWrites_ = 0;
};

class WriterTest : public StoreTest {
 protected:
  WriterTest() { world().service<game::SaveWriting>().onThread = true; }

  // A store on the gated disk, loaded, without rolling saves.
  Data* threadedStore() {
    Data* store = makeStore(&gated);
    store->progressiveSaves.clear();
    store->initialize(false);
    return store;
  }
  // A threaded store whose save of kA is on disk and whose save of kB is held at the closed gate.
  Data* storeWritingB() {
    Data* store = threadedStore();
    fill(*store, kA);
    store->save();
    store->waitForWrites();
    gated.setOpen(false);
    fill(*store, kB);
    store->save();
    return store;
  }
  Content loadFromFolder() {
    engine::DiskFileSystem reader((appData / "threaded").string());
    Data* store = makeStore(&reader);
    store->initialize(false);
    Content c = contentOf(*store);
    world().destroyImmediate(&store->object());
    return c;
  }

  GatedDisk gated{(appData / "threaded").string()};
};

TEST_F(WriterTest, burstOfSavesWhileOneIsWrittenCostsOneMoreWrite) {
  Data* store = threadedStore();
  gated.setOpen(false);
  fill(*store, kA);
  EXPECT_FALSE(store->save()) << "handed to the writer, not written yet";
  EXPECT_TRUE(store->writing());
  EXPECT_TRUE(store->isEmpty()) << "a save is done once its outcome arrives";
  auto* status = store->getData<game::BabyStatusData>("babyStatus");
  for (int i = 0; i < 100; ++i) {
    status->happyPoints = 1000 + i;
    status->change();
  }
  gated.setOpen(true);
  store->waitForWrites();
  EXPECT_FALSE(store->writing());
  EXPECT_FALSE(store->isEmpty());
  EXPECT_FALSE(store->pendingSave);
  EXPECT_EQ(gated.slotWrites(), 2) << "the first save and the newest of the burst";
  EXPECT_EQ(loadFromFolder(), (Content{kA.name, 1099, kA.winCoins}));
  world().destroyImmediate(&store->object());
}

TEST_F(WriterTest, failureOnTheWriterArmsTheRetryWhichWritesTheNewestContent) {
  Data* store = threadedStore();
  gated.refuse(1);
  fill(*store, kA);
  store->save();
  store->waitForWrites();
  EXPECT_TRUE(store->pendingSave) << "a failed save is never done";
  EXPECT_TRUE(store->isEmpty());
  EXPECT_EQ(log.count(engine::LogLevel::Error, "the save failed and will be retried"), 1) << errorLines();
  fill(*store, kB);
  EXPECT_FALSE(store->save()) << "the retry's schedule decides, not the request";
  EXPECT_FALSE(store->writing());
  steps(1);  // the retry, one frame after the failure reached the store
  store->waitForWrites();
  EXPECT_FALSE(store->pendingSave);
  EXPECT_FALSE(store->isEmpty());
  EXPECT_EQ(loadFromFolder(), kB);
  world().destroyImmediate(&store->object());
}

TEST_F(WriterTest, destroyingTheStoreWritesTheSaveWaitingForTheWriter) {
  Data* store = storeWritingB();
  store->getData<game::ObjectsData>("objects")->winCoins = 99;
  store->save();  // waits behind it
  gated.setOpen(true);
  world().destroyImmediate(&store->object());
  EXPECT_EQ(loadFromFolder(), (Content{kB.name, kB.happyPoints, 99}));
}

TEST_F(WriterTest, deletingTheSaveDropsTheOneWaitingAndWaitsForTheOneBeingWritten) {
  Data* store = threadedStore();
  gated.setOpen(false);
  fill(*store, kA);
  store->save();
  fill(*store, kB);
  store->save();
  gated.setOpen(true);
  store->deleteSave();
  EXPECT_FALSE(store->writing());
  EXPECT_TRUE(store->isEmpty());
  for (const char* f : {"save0", "save1", "save2"}) EXPECT_FALSE(gated.exists(f)) << f;
  world().destroyImmediate(&store->object());
}

// The next scene's store reads the files while the store of the scene being left still writes them: it reads
// them only once that writer is done, so the last save is not lost to a half-written slot.
TEST_F(WriterTest, aStoreThatLoadsWaitsForAnotherStoreStillWritingTheSameFiles) {
  Data* store = storeWritingB();
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gated.setOpen(true);
  });
  EXPECT_EQ(loadFromFolder(), kB);
  opener.join();
  world().destroyImmediate(&store->object());
}

}  // namespace
}  // namespace statetest
