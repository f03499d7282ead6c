/** How a saved step's answer joins the school record in the state store. */

type Plain = Record<string, unknown>;

const isPlain = (value: unknown): value is Plain => !!value && typeof value === 'object' && !Array.isArray(value);

/** A deep copy without the GraphQL type names. */
export function withoutTypename(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(withoutTypename);
  if (!isPlain(value)) return value;
  const copy: Plain = {};
  for (const [field, inner] of Object.entries(value)) if (field !== '__typename') copy[field] = withoutTypename(inner);
  return copy;
}

/** Nested objects merge field by field, the answer winning; anything else in the answer replaces. */
function deepMerge(base: Plain, patch: Plain): Plain {
  const merged: Plain = structuredClone(base);
  for (const [field, value] of Object.entries(patch)) {
    merged[field] = isPlain(value) && isPlain(merged[field]) ? deepMerge(merged[field] as Plain, value) : value;
  }
  return merged;
}

export function mergeIntoSchool(school: Plain, answer: unknown): Plain {
  return deepMerge(school ?? {}, (withoutTypename(answer) as Plain) ?? {});
}
