/**
 * The document uploads beside the GraphQL API: the path each is posted to, the form part that holds
 * the file, the kinds of file it takes, its size limit and who may use it. The stand-in's routes
 * are built from this table and the page's `uploadDocument` sends by it, so both sides agree on
 * every row. Plain data only (no imports).
 */

/** A document kind, by its content; the file's name must end in the matching extension. */
export type DocumentKind = 'pdf' | 'docx' | 'xlsx' | 'csv';

export type UploadRole = 'admin' | 'teacher' | 'non-teaching-staff';

export interface DocumentUploadRoute {
  path: string;
  /** The multipart part that carries the file, sent under its own name. */
  field: string;
  kinds: readonly DocumentKind[];
  maxBytes: number;
  roles: readonly UploadRole[];
  /** Where the server files it; `/document` lets the page name the folder in a "folder" part. */
  folder: string;
}

const MIB = 1024 * 1024;

export const DOCUMENT_UPLOADS = {
  /** A policy's PDF (the policies screen). */
  policyPdf: {
    path: '/policy-pdf',
    field: 'pdf',
    kinds: ['pdf'],
    maxBytes: 10 * MIB,
    roles: ['admin'],
    folder: 'policies',
  },
  /** A teacher's lesson notes as a PDF or Word file. */
  lessonNoteFile: {
    path: '/lesson-note-file',
    field: 'file',
    kinds: ['pdf', 'docx'],
    maxBytes: 20 * MIB,
    roles: ['admin', 'teacher'],
    folder: 'lesson-notes',
  },
  /** Any other document or spreadsheet a screen keeps on the server. */
  document: {
    path: '/document',
    field: 'file',
    kinds: ['pdf', 'docx', 'xlsx', 'csv'],
    maxBytes: 10 * MIB,
    roles: ['admin', 'teacher', 'non-teaching-staff'],
    folder: 'documents',
  },
} as const satisfies Record<string, DocumentUploadRoute>;

export type DocumentUploadName = keyof typeof DOCUMENT_UPLOADS;

/** The extension a file of each kind carries, and the media type it is served with. */
export const DOCUMENT_KINDS: Readonly<Record<DocumentKind, { extension: string; mediaType: string; label: string }>> = {
  pdf: { extension: '.pdf', mediaType: 'application/pdf', label: 'PDF' },
  docx: {
    extension: '.docx',
    mediaType: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
    label: 'Word (.docx)',
  },
  xlsx: {
    extension: '.xlsx',
    mediaType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
    label: 'Excel (.xlsx)',
  },
  csv: { extension: '.csv', mediaType: 'text/csv', label: 'CSV' },
};

/** The size limit as people say it: "10MB". */
export const megabytes = (bytes: number) => `${Math.round(bytes / (1024 * 1024))}MB`;
