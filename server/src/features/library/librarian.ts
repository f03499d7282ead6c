import type { Context, Identity } from '../../graphql/context.js';
import { forbidden } from '../../graphql/errors.js';
import { requirePermission } from '../permissions/index.js';

const LIBRARY_KEYS = ['MANAGE_LIBRARY'];

/** The caller, when they run the library; a school named in the request must be theirs. */
export function librarian(ctx: Context, school?: unknown): Identity {
  const identity = requirePermission(ctx, LIBRARY_KEYS);
  if (school != null && school !== '' && school !== identity.schoolId)
    throw forbidden('You may only use your own school.');
  return identity;
}
