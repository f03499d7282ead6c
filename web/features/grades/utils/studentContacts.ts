/** Who a student's notices and messages reach: the student, the linked parents and the student's house. */
import { houseKey } from '@qen/contract';
import { nameOf } from './discipline';

type Row = Record<string, unknown>;

/** The student as the student's page hands it in. */
export interface ActionStudent {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
  status?: string | null;
  behavioralPoints?: number | null;
  house?: string | null;
}

export interface LinkedParent {
  id: string;
  name: string;
}

export interface House {
  id: string;
  name: string;
}

/** The verified links' parents of one student, once each. */
export function linkedParents(links: readonly Row[] | null | undefined, studentId: string): LinkedParent[] {
  const out = new Map<string, LinkedParent>();
  for (const link of links ?? []) {
    const parent = link.parent as { id?: string; name?: string } | null;
    const student = link.student as { id?: string } | null;
    if (student?.id !== studentId || !parent?.id || out.has(parent.id)) continue;
    out.set(parent.id, { id: parent.id, name: parent.name ?? '' });
  }
  return [...out.values()];
}

/**
 * The school house the student belongs to, matched by name in any case, or by id on records saved
 * before the student form kept names; null when none.
 */
export function studentHouse(
  houses: readonly House[] | null | undefined,
  house: string | null | undefined,
): House | null {
  const key = houseKey(house);
  if (!key) return null;
  const list = houses ?? [];
  return list.find((candidate) => candidate.id === house) ?? list.find((c) => houseKey(c.name) === key) ?? null;
}

export interface MessageRecipient {
  id: string;
  model: 'Student' | 'Parent';
  name: string;
}

/** Who a message goes to: the student when ticked, then each linked parent when ticked. */
export function messageRecipients(
  student: ActionStudent,
  parents: readonly LinkedParent[],
  toStudent: boolean,
  toParents: boolean,
): MessageRecipient[] {
  return [
    ...(toStudent ? [{ id: student.id, model: 'Student' as const, name: nameOf(student) }] : []),
    ...(toParents ? parents.map((parent) => ({ id: parent.id, model: 'Parent' as const, name: parent.name })) : []),
  ];
}

/** Sends to each recipient in turn; answers how many went and the failures as "Name: why". */
export async function sendToEach(
  recipients: readonly MessageRecipient[],
  send: (recipient: MessageRecipient) => Promise<string | null>,
): Promise<{ sent: number; failures: string[] }> {
  let sent = 0;
  const failures: string[] = [];
  for (const recipient of recipients) {
    const error = await send(recipient);
    if (error) failures.push(`${recipient.name}: ${error}`);
    else sent += 1;
  }
  return { sent, failures };
}
