/** The school's identity and account: profile, about, address, branding, signature and account. */
import { mdiAlertOutline, mdiContentSave, mdiLogout } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useState, type ReactNode } from 'react';
import { Button } from '@/core/ui/kit/Button';
import { titleCase } from '@/core/format/textCase';
import { Upload } from '@/core/ui/images/Upload';
import { SignatureSetup } from '@/features/signature';
import { ADDRESS_UPDATE, BRANDING_UPDATE, INFO_UPDATE, SCHOOL_PROFILE_SAVE } from '../api/settingsDocuments';
import { SettingRow, SettingsSection } from '../SettingsWidgets';
import { useSettingsPage, type SectionSave } from '../SettingsContext';
import { sectionById } from '../settingsSections';
import { fieldText as text } from '../settingsForms';
import { useRecordForm } from '../useRecordForm';
import styles from '../Settings.module.css';

type Obj = Record<string, unknown>;

/** Edit mode of a section: "Edit" opens the inputs, "Save" saves, "Cancel" only closes them. */
function EditableSection({
  id,
  request,
  children,
}: {
  id: string;
  request: () => SectionSave;
  children: (editing: boolean) => ReactNode;
}) {
  const { saveSection } = useSettingsPage();
  const [editing, setEditing] = useState(false);
  const [busy, setBusy] = useState(false);
  const entry = sectionById(id);
  const save = async () => {
    setBusy(true);
    try {
      if (await saveSection(request())) setEditing(false);
    } finally {
      setBusy(false);
    }
  };
  return (
    <SettingsSection
      title={entry.label}
      icon={entry.icon}
      action={editing ? 'Save' : 'Edit'}
      onAction={editing ? () => void save() : () => setEditing(true)}
      actionDisabled={busy}
    >
      {children(editing)}
      {editing && (
        <div className={styles.footer}>
          <Button onClick={() => void save()} disabled={busy}>
            <Icon path={mdiContentSave} size={0.7} /> Save
          </Button>
          <Button className={styles.secondary} onClick={() => setEditing(false)}>
            Cancel
          </Button>
        </div>
      )}
    </SettingsSection>
  );
}

export function ProfileSection() {
  const { school } = useSettingsPage();
  const [form, setForm] = useRecordForm(school, (s) => ({ name: text(s.name), phone: text(s.phone) }));
  return (
    <EditableSection
      id="profile"
      request={() => ({
        mutation: INFO_UPDATE,
        input: { name: form.name, phone: form.phone },
        rootField: 'infoUpdate',
        localRecord: { name: form.name, phone: form.phone },
        successMessage: 'School profile updated',
      })}
    >
      {(editing) => (
        <>
          <SettingRow label="School name" value={form.name ? titleCase(form.name) : ''} editing={editing}>
            <input
              className={styles.input}
              aria-label="School name"
              placeholder="School name"
              value={form.name}
              onChange={(e) => setForm({ ...form, name: e.target.value })}
            />
          </SettingRow>
          <SettingRow label="Email" value={text(school.email)} />
          <SettingRow label="Phone" value={form.phone} editing={editing}>
            <input
              className={styles.input}
              type="tel"
              aria-label="Phone"
              placeholder="+234 000 0000"
              value={form.phone}
              onChange={(e) => setForm({ ...form, phone: e.target.value })}
            />
          </SettingRow>
          <SettingRow label="Unique ID" value={text(school.id)} />
        </>
      )}
    </EditableSection>
  );
}

/** What the set-up wizard asked about the school; every field optional. */
export function schoolAboutForm(school: Obj) {
  const profile = (school.profile && typeof school.profile === 'object' ? school.profile : {}) as Obj;
  return {
    motto: text(profile.motto),
    establishedYear: text(profile.establishedYear),
    description: text(profile.description),
    website: text(profile.website),
    contactEmail: text(profile.contactEmail),
  };
}

const ABOUT_ROWS = [
  ['motto', 'Motto', 'text'],
  ['establishedYear', 'Year established', 'number'],
  ['description', 'Description', 'text'],
  ['website', 'Website', 'url'],
  ['contactEmail', 'Contact email', 'email'],
] as const;

export function AboutSection() {
  const { school } = useSettingsPage();
  const [form, setForm] = useRecordForm(school, schoolAboutForm);
  const year = Number(form.establishedYear);
  const profile = {
    ...form,
    establishedYear: form.establishedYear.trim() !== '' && Number.isInteger(year) ? year : null,
  };
  return (
    <EditableSection
      id="about"
      request={() => ({
        mutation: SCHOOL_PROFILE_SAVE,
        input: { profile },
        rootField: 'profileSetup',
        localRecord: { profile },
        successMessage: 'About the school saved',
      })}
    >
      {(editing) =>
        ABOUT_ROWS.map(([field, label, type]) => (
          <SettingRow key={field} label={label} value={form[field]} editing={editing}>
            <input
              className={styles.input}
              type={type}
              aria-label={label}
              value={form[field]}
              onChange={(e) => setForm({ ...form, [field]: e.target.value })}
            />
          </SettingRow>
        ))
      }
    </EditableSection>
  );
}

const ADDRESS_KEYS = ['street', 'city', 'state', 'country', 'zip'] as const;
type Address = Record<(typeof ADDRESS_KEYS)[number], string>;

export function AddressSection() {
  const { school } = useSettingsPage();
  const [form, setForm] = useRecordForm(school, (s) => {
    const a = (s.address ?? {}) as Obj;
    return Object.fromEntries(ADDRESS_KEYS.map((k) => [k, text(a[k])])) as Address;
  });
  return (
    <EditableSection
      id="address"
      request={() => ({
        mutation: ADDRESS_UPDATE,
        input: { address: { ...form } },
        rootField: 'addressUpdate',
        localRecord: { address: { ...form } },
        successMessage: 'Address updated',
      })}
    >
      {(editing) =>
        ADDRESS_KEYS.map((key) => {
          const label = key === 'zip' ? 'Zip' : titleCase(key);
          return (
            <SettingRow key={key} label={label} value={form[key] ? titleCase(form[key]) : ''} editing={editing}>
              <input
                className={styles.input}
                placeholder={label}
                value={form[key]}
                onChange={(e) => setForm({ ...form, [key]: e.target.value })}
              />
            </SettingRow>
          );
        })
      }
    </EditableSection>
  );
}

const BRANDING_PICTURES = [
  ['logo', 'School Logo'],
  ['banner', 'School Banner'],
  ['stamp', 'School Stamp'],
] as const;

interface Branding {
  logo: string;
  banner: string;
  stamp: string;
  signature: string;
  themeColor: string;
}

export function brandingForm(school: Obj): Branding {
  const b = (school.branding ?? {}) as Obj;
  return {
    logo: text(b.logo),
    banner: text(b.banner),
    stamp: text(b.stamp),
    signature: text(b.signature),
    themeColor: text(b.themeColor) || '#0000FF',
  };
}

export function BrandingSection({ form, setForm }: { form: Branding; setForm: (b: Branding) => void }) {
  const { isOnline } = useSettingsPage();
  return (
    <EditableSection
      id="branding"
      request={() => {
        // The signature has its own operation and never travels with the branding, neither now
        // nor later from the change log; the local copy keeps it through the merge into the store.
        const branding = { logo: form.logo, banner: form.banner, stamp: form.stamp, themeColor: form.themeColor };
        return {
          mutation: BRANDING_UPDATE,
          input: { branding },
          rootField: 'brandingUpdate',
          localRecord: { branding },
          successMessage: 'Branding updated',
        };
      }}
    >
      {(editing) =>
        editing ? (
          <>
            <SettingRow label="Theme color" editing>
              <input
                type="color"
                aria-label="Theme color"
                value={form.themeColor}
                onChange={(e) => setForm({ ...form, themeColor: e.target.value })}
              />
            </SettingRow>
            {BRANDING_PICTURES.map(([key, heading]) => (
              <Upload
                key={key}
                heading={heading}
                folder="school"
                allowUrl
                isOnline={isOnline}
                image={form[key] || null}
                addHandler={(image) => setForm({ ...form, [key]: image })}
                cancelHandler={() => setForm({ ...form, [key]: '' })}
              />
            ))}
          </>
        ) : (
          <div>
            <span className={styles.rowLabel}>Theme color</span>
            <div className={styles.colourBar} data-testid="theme-colour" style={{ background: form.themeColor }} />
          </div>
        )
      }
    </EditableSection>
  );
}

export function SignatureSection({ onSaved }: { onSaved: (url: string) => void }) {
  const entry = sectionById('signature');
  return (
    <SettingsSection title={entry.label} icon={entry.icon}>
      <SignatureSetup
        recordStore="school"
        description="The school's authorised signature. It is printed on report cards and student ID cards."
        onSaved={onSaved}
      />
    </SettingsSection>
  );
}

export interface AccountSectionProps {
  onSignOut: () => void;
  /** Runs the deletion with the confirmation as typed. */
  onDelete: (typed: string) => Promise<void>;
  deleting: boolean;
}

export function AccountSection({ onSignOut, onDelete, deleting }: AccountSectionProps) {
  const { school } = useSettingsPage();
  const [confirming, setConfirming] = useState(false);
  const [typed, setTyped] = useState('');
  const entry = sectionById('account');
  const lastLogin = school.lastLogin ? new Date(String(school.lastLogin)) : null;
  return (
    <SettingsSection title={entry.label} icon={entry.icon}>
      <SettingRow label="School ID" value={<code>{text(school.id) || '—'}</code>} />
      <SettingRow label="Email" value={text(school.email) || '—'} />
      <SettingRow
        label="Last login"
        value={lastLogin && !Number.isNaN(lastLogin.getTime()) ? lastLogin.toLocaleString('en-GB') : '—'}
      />
      <Button className={styles.dangerOutline} onClick={onSignOut}>
        <Icon path={mdiLogout} size={0.7} /> Sign out
      </Button>
      <hr className={styles.divider} />
      <h3 className={styles.dangerHeading}>
        <Icon path={mdiAlertOutline} size={0.8} /> Danger Zone
      </h3>
      <p className={styles.muted}>
        Deleting your account permanently removes all school data from the server. This cannot be undone.
      </p>
      {!confirming ? (
        <Button className={styles.danger} onClick={() => setConfirming(true)}>
          Delete account
        </Button>
      ) : (
        <div className={styles.confirmRow}>
          <label className={styles.rowLabel} htmlFor="confirm-delete">
            Type "DELETE" to confirm
          </label>
          <input
            id="confirm-delete"
            className={styles.input}
            placeholder="DELETE"
            value={typed}
            onChange={(e) => setTyped(e.target.value)}
          />
          <Button className={styles.danger} disabled={deleting} onClick={() => void onDelete(typed)}>
            Confirm delete
          </Button>
          <Button
            className={styles.secondary}
            onClick={() => {
              setConfirming(false);
              setTyped('');
            }}
          >
            Cancel
          </Button>
        </div>
      )}
    </SettingsSection>
  );
}
