// The names of the game's entries: each step of the game is an entry, a
// function that does its work and returns the name of the next one. An entry
// never calls another entry, so the call depth stays constant however long a
// game lasts. The names live here, in the ground, so that every subsystem can
// hand control to any other by name alone; the table from names to functions
// stands above them all (game/run.h).
#pragma once

namespace engine {

enum class Entry {
  // start-up and shutdown
  StartUp, PlayAgain, Exit,
  // galaxy
  GenerateGalaxy, ShowOrders, ShowInstructions, EnterQuadrant, EnterAtRandomSector,
  // bridge
  CommandPrompt, CommandInput, InvalidCommand, ShortRangeScan, ShowSectorGrid,
  LongRangeScan, ShowPosition, ShowKnownGalaxyMap, ShowCommandMenu, ShowTrueGalaxy,
  DamageReport, DamageTable, AttemptRepairs,
  // navigation
  WarpMove, SupernovaCheck, EngageEngines, TravelEvents, MoveShip, Warp12,
  ImpulseEngines, Teleport,
  // combat
  FirePhasers, RaiseShields, LowerShields, FireTorpedoes, DeathRay, RammingCollision,
  // endings
  CaptureOrRescue, ShipDestroyedFull, ShipDestroyedStardate, ShipDestroyedBare, EntropyDeath,
  SelfDestruct, AbandonShip, Victory, GameOver, EndOfGame,
};

}  // namespace engine
