export { grantedKeys, heldPermissions, permissionKeysProblem, requirePermission } from './permissionChecks.js';
