-- The program's logins managed by administrators ("Пользователи"): each function writes the
-- login's server role and its user row (adm_user.users) together, in the caller's transaction.
-- They run with the rights of their owner, the owner of the schema, and only administrators may
-- call them (the grants rows below). They touch only logins of the program: a login with a user
-- row that is no superuser and no group role; role names are quoted as identifiers, passwords as
-- literals on the server.

\set ON_ERROR_STOP on
set client_min_messages = warning;

-- The group role of a group's name, or a refusal.
create function adm_user.login_group(p_group text) returns text
language plpgsql immutable
set search_path = pg_catalog, pg_temp as $$
begin
  if p_group in ('veltro_administrator', 'veltro_master', 'veltro_clerk', 'veltro_economist') then
    return p_group;
  end if;
  raise exception 'Неизвестная группа пользователей: %', coalesce(p_group, '')
    using errcode = '22023';
end
$$;

-- A login the functions may change: one with a user row, a role of its own that is no superuser
-- and no group. Returns the role's name; refuses any other.
create function adm_user.program_login(p_name text) returns text
language plpgsql stable security definer
set search_path = pg_catalog, pg_temp as $$
begin
  if not exists (select 1 from adm_user.users u where u.s_name = p_name)
     or not exists (select 1 from pg_roles r where r.rolname = p_name and not r.rolsuper and r.rolname not like 'veltro\_%') then
    raise exception 'Логин "%" не найден среди пользователей программы.', coalesce(p_name, '')
      using errcode = 'P0002';
  end if;
  return p_name;
end
$$;

-- Puts the login into one group only (administrators may also create roles, as the install does).
create function adm_user.set_login_group(p_name text, p_group text) returns void
language plpgsql security definer
set search_path = pg_catalog, pg_temp as $$
declare
  g text;
begin
  foreach g in array array['veltro_administrator', 'veltro_master', 'veltro_clerk', 'veltro_economist',
                           'veltro_login', 'veltro_users'] loop
    if g <> p_group and exists (select 1 from pg_auth_members m join pg_roles r on r.oid = m.roleid
                                 join pg_roles u on u.oid = m.member
                                 where r.rolname = g and u.rolname = p_name) then
      execute format('revoke %I from %I', g, p_name);
    end if;
  end loop;
  if not exists (select 1 from pg_auth_members m join pg_roles r on r.oid = m.roleid join pg_roles u on u.oid = m.member
                  where r.rolname = p_group and u.rolname = p_name) then
    execute format('grant %I to %I', p_group, p_name);
  end if;
  execute format('alter role %I %s', p_name,
                 case when p_group = 'veltro_administrator' then 'createrole' else 'nocreaterole' end);
end
$$;

-- A new login of a group with its password and its user row (naming a person, or none).
-- Returns the user row's id.
create function adm_user.add_login(p_name text, p_password text, p_group text, p_person numeric)
returns numeric
language plpgsql security definer
set search_path = pg_catalog, pg_temp as $$
declare
  grp text := adm_user.login_group(p_group);
  new_id numeric;
begin
  if coalesce(btrim(p_name), '') = '' or p_name <> btrim(p_name) or length(p_name) > 30 or p_name ~* '^(pg_|veltro_)' then
    raise exception 'Недопустимое имя логина: "%". Имя — до 30 символов, без пробелов по краям.', coalesce(p_name, '')
      using errcode = '22023';
  end if;
  if coalesce(p_password, '') = '' then
    raise exception 'Пароль не может быть пустым.' using errcode = '22023';
  end if;
  if exists (select 1 from pg_roles r where r.rolname = p_name)
     or exists (select 1 from adm_user.users u where u.s_name = p_name) then
    raise exception 'Логин "%" уже есть.', p_name using errcode = '42710';
  end if;
  execute format('create role %I login password %L', p_name, p_password);
  execute format('alter role %I set datestyle = %L', p_name, 'ISO, DMY');
  perform adm_user.set_login_group(p_name, grp);
  insert into adm_user.users (s_name, s_caption, id_person)
  values (p_name, coalesce((select p.s_caption from cmn_contractor.person p where p.id = p_person), p_name), p_person)
  returning id into new_id;
  return new_id;
end
$$;

-- Moves a login into another group.
create function adm_user.move_login(p_name text, p_group text) returns void
language plpgsql security definer
set search_path = pg_catalog, pg_temp as $$
begin
  perform adm_user.set_login_group(adm_user.program_login(p_name), adm_user.login_group(p_group));
end
$$;

-- A new password for a login; a disabled login may log in again with it.
create function adm_user.reset_password(p_name text, p_password text) returns void
language plpgsql security definer
set search_path = pg_catalog, pg_temp as $$
begin
  if coalesce(p_password, '') = '' then
    raise exception 'Пароль не может быть пустым.' using errcode = '22023';
  end if;
  execute format('alter role %I login password %L', adm_user.program_login(p_name), p_password);
  update adm_user.users set b_active = true, d_closed = null where s_name = p_name;
end
$$;

-- Disables a login: the server refuses its logins; its user row stays, marked closed today.
create function adm_user.disable_login(p_name text) returns void
language plpgsql security definer
set search_path = pg_catalog, pg_temp as $$
begin
  execute format('alter role %I nologin', adm_user.program_login(p_name));
  update adm_user.users set b_active = false, d_closed = current_date where s_name = p_name;
end
$$;

insert into public.grants (kind, object, administrator, master, clerk, economist, login) values
  ('function', 'adm_user.login_group(text)',                          '', '', '', '', ''),
  ('function', 'adm_user.program_login(text)',                        '', '', '', '', ''),
  ('function', 'adm_user.set_login_group(text, text)',                '', '', '', '', ''),
  ('function', 'adm_user.add_login(text, text, text, numeric)',       'execute', '', '', '', ''),
  ('function', 'adm_user.move_login(text, text)',                     'execute', '', '', '', ''),
  ('function', 'adm_user.reset_password(text, text)',                 'execute', '', '', '', ''),
  ('function', 'adm_user.disable_login(text)',                        'execute', '', '', '', '');

select public.apply_grants();
