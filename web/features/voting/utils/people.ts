/** The people a ballot names, read from the local tables of their models. */
import type { ReadOnlyView } from '@/core/data/DB';
import { modelOf, votePersonId, type NamedPerson, type NomineeEntry } from './voting';

const TABLE_OF: Record<string, string> = {
  Student: 'students',
  Teacher: 'teachers',
  NonTeachingStaff: 'non_teaching_staff',
};

/** The local table a reference's model lives in; any other model is looked for among the students. */
export const tableOfModel = (model: string) => TABLE_OF[model] ?? 'students';

/**
 * A map from person id to name and picture for every nominee of the sessions, with one query per
 * table for the ids in question. Ids found in no table are simply absent.
 */
export async function readNomineePeople(
  db: { readonly readOnly: ReadOnlyView },
  sessions: ReadonlyArray<{ nominees: readonly NomineeEntry[] }>,
): Promise<Map<string, NamedPerson>> {
  const idsByTable = new Map<string, Set<string>>();
  for (const session of sessions) {
    for (const { nominee } of session.nominees) {
      const id = votePersonId(nominee);
      if (!id) continue;
      const table = tableOfModel(modelOf(nominee));
      idsByTable.set(table, (idsByTable.get(table) ?? new Set()).add(id));
    }
  }
  const people = new Map<string, NamedPerson>();
  for (const [table, ids] of idsByTable) {
    const list = [...ids];
    const rows = await db.readOnly.select<{
      id: string;
      firstName: string | null;
      lastName: string | null;
      image: string | null;
    }>(
      `SELECT id, first_name AS firstName, last_name AS lastName, image FROM ${table}
       WHERE id IN (${list.map(() => '?').join(', ')})`,
      list,
    );
    for (const row of rows)
      people.set(String(row.id), {
        firstName: row.firstName ?? '',
        lastName: row.lastName ?? '',
        image: row.image || null,
      });
  }
  return people;
}
