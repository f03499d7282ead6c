export * from './adminSyncRows.js';
export * from './permissionKeys.js';
export * from './selections.js';
export * from './teacherSyncRows.js';
export * from './documentUploads.js';
export * from './gradeLevels.js';
export * from './cassScorePolicy.js';
export * from './seededRandom.js';
