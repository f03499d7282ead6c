import { mdiDeleteOutline, mdiFileDocumentOutline, mdiLinkVariant } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState } from 'react';
import { Button } from '@/core/ui/kit/Button';
import { Info } from '@/core/ui/kit/Info';
import { titleCase } from '@/core/format/textCase';
import { Upload } from '@/core/ui/images/Upload';
import { SettingRow, SettingsSection } from '../SettingsWidgets';
import { useRecordForm } from '../useRecordForm';
import {
  documentForServer,
  documentsOf,
  expiryChip,
  fileTypeOf,
  newDocumentId,
  teacherDocumentTypes,
  type TeacherDocument,
} from './teacherDocuments';
import type { TeacherSectionProps } from './TeacherSections';
import styles from '../Settings.module.css';

const blankDocument = () => ({ name: '', type: 'CERTIFICATE', url: '', fileType: '', issueDate: '', expiryDate: '' });

function DocumentRow({ doc, managing, onRemove }: { doc: TeacherDocument; managing: boolean; onRemove: () => void }) {
  const chip = expiryChip(doc.expiryDate);
  const expiry = doc.expiryDate ? new Date(`${doc.expiryDate}T00:00:00Z`) : null;
  const parts = [titleCase(doc.type)];
  if (doc.fileType) parts.push(doc.fileType.toUpperCase());
  if (expiry && !Number.isNaN(expiry.getTime()))
    parts.push(`Expires ${expiry.toLocaleDateString('en-GB', { timeZone: 'UTC' })}`);
  return (
    <li className={styles.feedbackRow}>
      <div className={styles.listRow}>
        <Icon path={mdiFileDocumentOutline} size={0.8} />
        <div>
          <strong>{doc.name}</strong>
          <p className={styles.muted}>{parts.join(' · ')}</p>
        </div>
      </div>
      {chip ? (
        <span className={[styles.chip, chip === 'Expired' ? styles.chipRed : styles.chipAmber].join(' ')}>{chip}</span>
      ) : (
        <span />
      )}
      <div className={styles.listRow}>
        {doc.url && (
          <a href={doc.url} target="_blank" rel="noreferrer" title="View document">
            <Icon path={mdiLinkVariant} size={0.75} />
          </a>
        )}
        {managing && (
          <button type="button" className={styles.iconButton} title="Remove document" onClick={onRemove}>
            <Icon path={mdiDeleteOutline} size={0.75} />
          </button>
        )}
      </div>
    </li>
  );
}

export function DocumentsSection({ teacher, busy, isOnline, saveTeacher }: TeacherSectionProps) {
  const [docs, setDocs] = useRecordForm(teacher, (t) => documentsOf(t.documents));
  const [managing, setManaging] = useState(false);
  const [draft, setDraft] = useState<ReturnType<typeof blankDocument> | null>(null);
  const [error, setError] = useState('');

  const add = () => {
    if (!draft) return;
    if (!draft.name.trim()) return setError('Document name is required');
    if (!draft.url) return setError('Upload a file or provide a link');
    setDocs([
      ...docs,
      { ...draft, name: draft.name.trim(), id: newDocumentId(), uploadedAt: new Date().toISOString() },
    ]);
    setDraft(null);
    setError('');
  };
  const save = async () => {
    if (await saveTeacher({ documents: docs.map(documentForServer) }, 'Documents updated')) setManaging(false);
  };
  const cancel = () => {
    setDocs(documentsOf(teacher.documents));
    setDraft(null);
    setError('');
    setManaging(false);
  };

  return (
    <SettingsSection
      title="Documents"
      icon={mdiFileDocumentOutline}
      action={managing ? 'Save' : 'Manage'}
      onAction={managing ? () => void save() : () => setManaging(true)}
      actionDisabled={busy}
    >
      <Info text="Upload your identification, certificates, qualifications and other employment documents. These are visible to your school administration for verification." />
      {docs.length === 0 && !managing ? (
        <div className={styles.group}>
          <Icon path={mdiFileDocumentOutline} size={1.2} />
          <p className={styles.muted}>No documents uploaded yet</p>
          <Button onClick={() => setManaging(true)}>Add documents</Button>
        </div>
      ) : (
        <ul className={styles.plainList}>
          {docs.map((doc) => (
            <DocumentRow
              key={doc.id}
              doc={doc}
              managing={managing}
              onRemove={() => setDocs(docs.filter((d) => d.id !== doc.id))}
            />
          ))}
        </ul>
      )}
      {managing && (
        <>
          {draft ? (
            <div className={styles.group}>
              <h3 className={styles.subHeading}>New document</h3>
              <SettingRow label="Name" editing>
                <input
                  className={styles.input}
                  aria-label="Document name"
                  placeholder="e.g. National ID, B.Ed Certificate"
                  value={draft.name}
                  onChange={(e) => setDraft({ ...draft, name: e.target.value })}
                />
              </SettingRow>
              <SettingRow label="Type" editing>
                <select
                  className={styles.input}
                  aria-label="Document type"
                  value={draft.type}
                  onChange={(e) => setDraft({ ...draft, type: e.target.value })}
                >
                  {teacherDocumentTypes.map((t) => (
                    <option key={t} value={t}>
                      {titleCase(t)}
                    </option>
                  ))}
                </select>
              </SettingRow>
              <SettingRow label="Issue date" editing>
                <input
                  className={styles.input}
                  type="date"
                  aria-label="Issue date"
                  value={draft.issueDate}
                  onChange={(e) => setDraft({ ...draft, issueDate: e.target.value })}
                />
              </SettingRow>
              <SettingRow label="Expiry date" editing hint="Leave empty if the document does not expire">
                <input
                  className={styles.input}
                  type="date"
                  aria-label="Expiry date"
                  value={draft.expiryDate}
                  onChange={(e) => setDraft({ ...draft, expiryDate: e.target.value })}
                />
              </SettingRow>
              <Upload
                heading="Document file"
                folder="teacher-documents"
                allowUrl
                isOnline={isOnline}
                image={draft.url || null}
                addHandler={(url) => setDraft({ ...draft, url, fileType: fileTypeOf(url) })}
                cancelHandler={() => setDraft({ ...draft, url: '', fileType: '' })}
              />
              {error && (
                <p className={styles.inlineError} role="alert">
                  {error}
                </p>
              )}
              <div className={styles.buttons}>
                <Button onClick={add}>Add document</Button>
                <Button
                  className={styles.secondary}
                  onClick={() => {
                    setDraft(null);
                    setError('');
                  }}
                >
                  Cancel
                </Button>
              </div>
            </div>
          ) : (
            <Button className={styles.secondary} onClick={() => setDraft(blankDocument())}>
              Add a document
            </Button>
          )}
          <div className={styles.footer}>
            <Button onClick={() => void save()} disabled={busy}>
              Save Documents
            </Button>
            <Button className={styles.secondary} onClick={cancel}>
              Cancel
            </Button>
          </div>
        </>
      )}
    </SettingsSection>
  );
}
