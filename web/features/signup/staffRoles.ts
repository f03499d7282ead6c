/** The roles and role categories a non-teaching staff member signs up with. */

export { NON_TEACHING_ROLE_CATEGORIES as ROLE_CATEGORIES, NON_TEACHING_ROLES } from '@qen/contract';

export const roleLabel = (role: string) => role.replaceAll('_', ' ');
