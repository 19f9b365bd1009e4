#pragma once

// What the step of the running tutorial blocks, read from FTUEManager's State; nothing while no tutorial exists.
class TutorialGate
{
public:
    // Production stands still and the merge's second dish cannot be picked up yet.
    static bool BeforeFirstPartEnd();
    // Dishes ignore touches (the store part's steps).
    static bool AfterFirstPartEnd();
    static bool BeforeMerge();
    // The spawner's countdown and finger hint stand still.
    static bool HoldsSpawner();
    // The store's close button does nothing.
    static bool InStorePurchase();
    // The store's dish biographies do not open.
    static bool FromStorePurchase();
};
