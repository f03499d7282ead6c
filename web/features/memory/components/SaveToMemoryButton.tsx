import { useState } from 'react';
import { KitButton } from '@/core/ui/compact/kit';
import type { MemoryLink } from '../api/memoryOperations';
import { useMemoryAccess } from '../hooks/useMemoryAccess';
import type { MemoryDefaults } from '../utils/memoryEditorValues';
import { MemoryEntryEditor } from './MemoryEntryEditor';

export interface SaveToMemoryButtonProps {
  about: MemoryLink;
  defaults?: MemoryDefaults;
  label?: string;
}

/** Saves a lesson from another screen's record; shows nothing until the server says who is asking. */
export function SaveToMemoryButton({ about, defaults, label = 'Save to School Memory' }: SaveToMemoryButtonProps) {
  const access = useMemoryAccess();
  const [open, setOpen] = useState(false);
  const [saved, setSaved] = useState(false);
  if (!access) return null;
  return (
    <>
      <KitButton kind="ghost" disabled={saved} onClick={() => setOpen(true)}>
        {saved ? 'Saved to School Memory' : label}
      </KitButton>
      {open && (
        <MemoryEntryEditor
          about={about}
          defaults={{ kind: 'LESSON_LEARNED', visibility: access.isLead ? 'LEADS' : 'ALL_STAFF', ...defaults }}
          isLead={access.isLead}
          onClose={() => setOpen(false)}
          onSaved={() => {
            setOpen(false);
            setSaved(true);
          }}
        />
      )}
    </>
  );
}
