/** Laying the server's copy of the user's own record over the one kept on this computer. */
type Plain = Record<string, unknown>;

function isPlainObject(value: unknown): value is Plain {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * Field by field: nested objects merge, a server array replaces the stored
 * one whole, fields only kept locally stay. Neither input is changed.
 */
export function mergeServerRecord(stored: Plain, server: Plain): Plain {
  const merged: Plain = { ...stored };
  for (const [field, value] of Object.entries(server)) {
    const current = merged[field];
    merged[field] = isPlainObject(value) && isPlainObject(current) ? mergeServerRecord(current, value) : value;
  }
  return merged;
}
