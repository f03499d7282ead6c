// The health area shares nothing yet: its screens and settings panels are registered in `screens.ts`.
export {};
