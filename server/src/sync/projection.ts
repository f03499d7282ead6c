import { getNamedType, getNullableType, isListType, isObjectType, type GraphQLFieldResolver } from 'graphql';

/**
 * The default field resolver of the whole schema. Stored records keep references as the page sent
 * them (`classId`, `class: "…"` or `class: {id}`), so a field is read leniently:
 * - an object field holding an id becomes {id}; a missing one falls back to `<name>Id`
 *   (`<singular>Ids` for lists);
 * - a leaf `<name>Id` that is missing takes the id of `<name>`;
 * - a value of the wrong shape (a list where an object is expected, say) reads as null instead
 *   of failing the item.
 */
export const recordFieldResolver: GraphQLFieldResolver<unknown, unknown> = (source, _args, _ctx, info) => {
  if (source === null || typeof source !== 'object') return null;
  const record = source as Record<string, unknown>;
  const name = info.fieldName;
  const isObject = isObjectType(getNamedType(info.returnType));
  const isList = isListType(getNullableType(info.returnType));
  let value = record[name];
  if (value === undefined) value = fallback(record, name, isObject, isList);
  if (!isObject) return value ?? null;
  return isList ? asObjectList(value) : asObject(value);
};

function fallback(record: Record<string, unknown>, name: string, isObject: boolean, isList: boolean): unknown {
  if (isObject && !isList) return record[`${name}Id`];
  if (isObject && isList) {
    for (const key of [`${name.replace(/s$/, '')}Ids`, `${name.replace(/es$/, '')}Ids`, `${name}Ids`]) {
      if (Array.isArray(record[key])) return record[key];
    }
    return undefined;
  }
  if (name.length > 2 && name.endsWith('Id')) return refId(record[name.slice(0, -2)]) ?? undefined;
  return undefined;
}

/** The id a reference holds: the text itself or the object's `id` (or `_id`). */
export function refId(value: unknown): string | null {
  if (typeof value === 'string') return value;
  if (value && typeof value === 'object' && !Array.isArray(value)) {
    const v = value as { id?: unknown; _id?: unknown };
    if (typeof v.id === 'string') return v.id;
    if (typeof v._id === 'string') return v._id;
  }
  return null;
}

function asObject(value: unknown): unknown {
  if (typeof value === 'string') return { id: value };
  if (value && typeof value === 'object' && !Array.isArray(value)) return value;
  return null;
}

function asObjectList(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(asObject);
  if (value && typeof value === 'object') return [value];
  return null;
}
