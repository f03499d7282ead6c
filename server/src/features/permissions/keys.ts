/**
 * The permission keys a school can give its teachers and non-teaching staff. The page's list is
 * the one source, so a key its screens offer is a key this server accepts.
 */
import { PERMISSION_KEYS as PAGE_PERMISSION_KEYS } from '@qen/contract';

export const PERMISSION_KEYS: ReadonlySet<string> = new Set(PAGE_PERMISSION_KEYS);
