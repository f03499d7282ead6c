import { useState } from 'react';
import { KitButton, KitField, KitInput, KitModal } from '@/core/ui/compact/kit';

/**
 * The new account's first password, shown until the administrator closes it: the server answers it
 * once and this computer keeps it nowhere, so a toast that fades would lose it.
 */
export function FirstPasswordDialog({
  name,
  password,
  onClose,
}: {
  name: string;
  password: string;
  onClose: () => void;
}) {
  const [copied, setCopied] = useState(false);
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(password);
      setCopied(true);
    } catch {
      // A refused clipboard leaves the password on screen to copy by hand.
    }
  };
  return (
    <KitModal
      title="First password"
      onClose={onClose}
      footer={
        <>
          <KitButton kind="ghost" onClick={() => void copy()}>
            {copied ? 'Copied' : 'Copy'}
          </KitButton>
          <KitButton onClick={onClose}>Close</KitButton>
        </>
      }
    >
      <p>
        {name} was added. Give them this first password and ask them to change it on first login; it is not shown again.
      </p>
      <KitField label="First password">
        <KitInput readOnly value={password} onFocus={(event) => event.currentTarget.select()} />
      </KitField>
    </KitModal>
  );
}
