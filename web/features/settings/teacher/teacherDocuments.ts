/** Employment documents of a teacher's record: ids, file types, expiry and the form sent to the server. */

export const teacherDocumentTypes = [
  'IDENTITY',
  'CERTIFICATE',
  'QUALIFICATION',
  'LICENSE',
  'CONTRACT',
  'OTHER',
] as const;

export interface TeacherDocument {
  id: string;
  name: string;
  type: string;
  url: string;
  fileType: string;
  issueDate: string;
  expiryDate: string;
  uploadedAt: string;
}

export const EXPIRES_SOON_MS = 5_184_000_000;

export function newDocumentId(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `doc_${Date.now()}_${Math.random().toString(36).slice(2, 8).padEnd(6, '0')}`;
}

/** The address's extension in lower case: 2 to 5 letters or digits after a dot, then "?", "#" or the end. */
export function fileTypeOf(url: string): string {
  const m = /\.([A-Za-z0-9]{2,5})(?=[?#]|$)/.exec(url);
  return m ? m[1].toLowerCase() : '';
}

const datePart = (v: unknown) => (typeof v === 'string' ? v.split('T')[0] : '');

/** Documents as the page edits them; one read without an id is given one. */
export function documentsOf(record: unknown): TeacherDocument[] {
  if (!Array.isArray(record)) return [];
  return record
    .filter((d) => d && typeof d === 'object')
    .map((d: Record<string, unknown>) => ({
      id: typeof d.id === 'string' && d.id ? d.id : newDocumentId(),
      name: String(d.name ?? ''),
      type: String(d.type ?? 'CERTIFICATE'),
      url: String(d.url ?? ''),
      fileType: String(d.fileType ?? ''),
      issueDate: datePart(d.issueDate),
      expiryDate: datePart(d.expiryDate),
      uploadedAt: String(d.uploadedAt ?? ''),
    }));
}

/** What "Save Documents" sends: the optional fields only when not empty. */
export function documentForServer(d: TeacherDocument): Record<string, string> {
  const out: Record<string, string> = { id: d.id, name: d.name, type: d.type, url: d.url };
  for (const key of ['fileType', 'issueDate', 'expiryDate', 'uploadedAt'] as const) if (d[key]) out[key] = d[key];
  return out;
}

/** "Expired", "Expires soon" or nothing; the expiry date counts from the start of its day in UTC. */
export function expiryChip(expiryDate: string, now = Date.now()): 'Expired' | 'Expires soon' | null {
  if (!expiryDate) return null;
  const at = Date.parse(`${expiryDate.split('T')[0]}T00:00:00Z`);
  if (Number.isNaN(at)) return null;
  if (at < now) return 'Expired';
  if (at - now < EXPIRES_SOON_MS) return 'Expires soon';
  return null;
}

/** "•••• •••• " followed by the last four characters. */
export const maskedAccountNumber = (n: string) => (n ? `•••• •••• ${n.slice(-4)}` : '');
